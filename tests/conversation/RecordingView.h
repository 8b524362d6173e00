#pragma once

#include "ChatView.h"

#include <QStringList>

// Records what a renderer appends, one readable item per call:
// "T<style>:<text>" for a text run, "P:<key>" for a picture, "S:<name>" for a smiley.
class RecordingView : public ChatView
{
public:
    void appendText(int style, const QString &text) override;
    void appendPicture(const QString &key, const QImage &picture) override;
    void appendAnimatedPicture(const QString &name, const QImage &picture) override;
    void beginUpdate() override { ++begins; }
    void endUpdate() override { ++ends; }

    QString joined() const { return items.join(QStringLiteral(" | ")); }

    QStringList items;
    int begins = 0;
    int ends = 0;
    int nullPictures = 0;
};
