#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class QTextDocument;

// A conversation document as an XHTML page: one paragraph per block, one span per run of text with
// its font, size, colour, weight and underline; pictures become files named prefix + number + ".png"
// beside the page. Texts are escaped; only links with an allowed target keep their href.
class HtmlWriter
{
public:
    struct TPicture {
        QString fileName; // relative to the page
        QImage image;
    };
    struct TPage {
        QByteArray html; // UTF-8
        QList<TPicture> pictures;
    };

    static TPage write(const QTextDocument &document, const QString &title, const QString &picturePrefix);
    static QString escape(const QString &text);
};
