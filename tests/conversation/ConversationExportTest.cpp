#include <ConversationExport.h>
#include <DocumentChatView.h>
#include <HtmlWriter.h>
#include <RoomConversation.h>
#include <RtfWriter.h>
#include <TListMembres.h>

#include <CodePage.h>

#include <TestSupport.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

class ExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        RoomConversation room(&m_doc);
        TListMembres members;
        members.AddMembers(
            {u"0"_s, u"10"_s, u"0"_s, u"Julie"_s, u"0"_s, u"25"_s, u"0"_s, u"Nice"_s, u""_s, u""_s}, true,
            {});
        room.ShowRoomMessage(u"10"_s, u"0102bonjour <b>&amp; \"é\" {\\rtf}"_s, u"Julie"_s, members, u"Moi"_s,
                             true, QTime(10, 0));
        room.ShowRoomMessage(u"99"_s, u"0011Moi tout en gras"_s, u"<Ghost>"_s, members, u"Moi"_s, false,
                             QTime());
        DocumentChatView view(&m_doc);
        QImage red(12, 12, QImage::Format_ARGB32);
        red.fill(Qt::red);
        view.appendPicture(u"rouge"_s, red);
        view.appendPicture(u"rouge"_s, red);
        QImage blue(8, 8, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        view.appendPicture(u"bleu"_s, blue);
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QTextDocument m_doc;
};

} // namespace

TEST_F(ExportTest, HtmlIsWellFormedAndKeepsTextAndPictures)
{
    ASSERT_TRUE(ConversationExport::save(m_doc, ConversationExport::Format::Html, path(u"salon.html"_s),
                                         u"Salon <Paris> & co"_s));
    QFile file(path(u"salon.html"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    QXmlStreamReader xml(html);
    QString title;
    QString text;
    QStringList images;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"title"_s)
            title = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == u"img"_s)
            images.append(xml.attributes().value(u"src"_s).toString());
        else if (xml.isCharacters())
            text += xml.text();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(title, u"Salon <Paris> & co"_s);
    EXPECT_TRUE(text.contains(u"[10:00:00] Julie> bonjour <b>&amp; \"é\" {\\rtf}"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"<Ghost>> Moi tout en gras"_s));
    EXPECT_EQ(images, (QStringList{u"smiley1.png"_s, u"smiley1.png"_s, u"smiley2.png"_s}));
    EXPECT_EQ(QImage(path(u"smiley1.png"_s)).size(), QSize(12, 12));
    EXPECT_EQ(QImage(path(u"smiley2.png"_s)).size(), QSize(8, 8));
    // Sender links are internal: they never become hrefs of the page.
    EXPECT_FALSE(html.contains("orbelia-member"));

    // Read back as a document, the text is the same.
    QTextDocument back;
    back.setHtml(QString::fromUtf8(html));
    EXPECT_EQ(back.toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed().toStdString(),
              m_doc.toPlainText().remove(QChar::ObjectReplacementCharacter).toStdString());
}

TEST_F(ExportTest, PlainTextIsWindows1252WithLineBreaks)
{
    ASSERT_TRUE(ConversationExport::save(m_doc, ConversationExport::Format::Text, path(u"salon.txt"_s), {}));
    QFile file(path(u"salon.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = CodePage::fromWindows1252(file.readAll());
    EXPECT_EQ(text, u"[10:00:00] Julie> bonjour <b>&amp; \"é\" {\\rtf}\r\n<Ghost>> Moi tout en gras\r\n"_s);
}

TEST_F(ExportTest, RtfHasTablesBalancedGroupsAndPictures)
{
    const QByteArray rtf = RtfWriter::write(m_doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    int depth = 0;
    bool escaped = false;
    for (const char c : rtf) {
        if (escaped) {
            escaped = false;
            continue;
        }
        if (c == '\\')
            escaped = true;
        else if (c == '{')
            ++depth;
        else if (c == '}')
            --depth;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(rtf.count("\\pngblip"), 3);
    EXPECT_TRUE(rtf.contains("\\u233?"));       // é
    EXPECT_TRUE(rtf.contains("\\{\\\\rtf\\}")); // braces and backslash of the text escaped
    EXPECT_TRUE(rtf.contains("\\b "));
    EXPECT_TRUE(rtf.contains("\\fs20"));
}

TEST_F(ExportTest, RtfOpensInLibreOffice)
{
    const QString office = QStandardPaths::findExecutable(u"libreoffice"_s).isEmpty()
                               ? QStandardPaths::findExecutable(u"soffice"_s)
                               : QStandardPaths::findExecutable(u"libreoffice"_s);
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_TRUE(ConversationExport::save(m_doc, ConversationExport::Format::Rtf, path(u"salon.rtf"_s), {}));
    QProcess p;
    p.start(office, {u"--headless"_s, u"-env:UserInstallation=file://"_s + m_dir.path() + u"/profile"_s,
                     u"--convert-to"_s, u"txt:Text"_s, u"--outdir"_s, m_dir.path(), path(u"salon.rtf"_s)});
    ASSERT_TRUE(p.waitForFinished(120000));
    QFile txt(path(u"salon.txt"_s));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(txt.readAll()).contains(u"bonjour"_s));
}

TEST_F(ExportTest, FailedSaveAndFormatChoice)
{
    EXPECT_FALSE(ConversationExport::save(m_doc, ConversationExport::Format::Text,
                                          path(u"missing/folder/x.txt"_s), {}));
    EXPECT_FALSE(ConversationExport::save(m_doc, ConversationExport::Format::Html,
                                          path(u"missing/folder/x.html"_s), {}));
    EXPECT_EQ(ConversationExport::formatOfFilter(1), ConversationExport::Format::Html);
    EXPECT_EQ(ConversationExport::formatOfFilter(2), ConversationExport::Format::Rtf);
    EXPECT_EQ(ConversationExport::formatOfFilter(3), ConversationExport::Format::Text);
    EXPECT_EQ(ConversationExport::formatOfPath(u"a.HTM"_s), ConversationExport::Format::Html);
    EXPECT_EQ(ConversationExport::formatOfPath(u"a.rtf"_s), ConversationExport::Format::Rtf);
    EXPECT_EQ(ConversationExport::formatOfPath(u"a"_s), ConversationExport::Format::Text);
}
