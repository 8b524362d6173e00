/*
 * Tests exporting a conversation to HTML, RTF and plain text. The fixture feeds two room messages
 * through RoomConversation into a ConversationModel. It then rewrites the last message with
 * MessageBuilder to add three pictures, and each fixture test saves that model and checks the
 * file. The free tests build their own models: one has rainbow colours and pictures, the other has
 * twenty thousand messages spilled to a temporary file. Each setup first resets the shared
 * ChatRenderState, because leftover rainbow and wave steps would change the styles the messages
 * get.
 */
#include <ChatRenderState.h>
#include <ConversationExport.h>
#include <ConversationModel.h>
#include <HtmlWriter.h>
#include <MessageBuilder.h>
#include <RoomConversation.h>
#include <RtfWriter.h>
#include <TMembreInfo.h>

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

// The sender of the exported lines, as the room's members give her.
TMembreInfo julieOfNice()
{
    TMembreInfo julie;
    julie.Ident = u"10"_s;
    julie.Moderateur = u"0"_s;
    julie.Pseudo = u"Julie"_s;
    julie.Age = u"25"_s;
    julie.Sexe = u"0"_s;
    julie.Ville = u"Nice"_s;
    return julie;
}

class ExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ChatRenderState::shared().reset();
        RoomConversation room(&m_model);
        // The first message carries the time 10:00 and the second has no time and an unknown
        // sender. The expected texts show that the leading four-digit code never reaches the
        // export.
        room.ShowRoomMessage(julieOfNice(), u"0102bonjour <b>&amp; \"é\" {\\rtf}"_s, u"Julie"_s, u"Moi"_s,
                             true, QTime(10, 0));
        room.ShowRoomMessage(TMembreInfo::notFound(), u"0011Moi tout en gras"_s, u"<Ghost>"_s, u"Moi"_s,
                             false, QTime());
        // The model hands out its last message. The builder takes it, appends the same red picture
        // twice and a blue one, and take() returns the result to be stored back.
        m_model.changeLast([this](TChatMessage &last) {
            MessageBuilder view(m_model, std::move(last));
            QImage red(12, 12, QImage::Format_ARGB32);
            red.fill(Qt::red);
            view.appendPicture(u"rouge"_s, red);
            view.appendPicture(u"rouge"_s, red);
            QImage blue(8, 8, QImage::Format_ARGB32);
            blue.fill(Qt::blue);
            view.appendPicture(u"bleu"_s, blue);
            last = view.take();
        });
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    ConversationModel m_model;
};

} // namespace

TEST_F(ExportTest, HtmlIsWellFormedAndKeepsTextAndPictures)
{
    ASSERT_TRUE(ConversationExport::save(m_model, ConversationExport::Format::Html, path(u"salon.html"_s),
                                         u"Salon <Paris> & co"_s));
    QFile file(path(u"salon.html"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    // Reading the page as XML requires it to be well-formed. A stray < or & from the title or
    // message text would stop the reader with an error.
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
    // The identical red picture is saved once and referenced twice. Files are numbered from 1 in
    // order of first use, and their sizes tell the red and blue pictures apart.
    EXPECT_EQ(images, (QStringList{u"smiley1.png"_s, u"smiley1.png"_s, u"smiley2.png"_s}));
    EXPECT_EQ(QImage(path(u"smiley1.png"_s)).size(), QSize(12, 12));
    EXPECT_EQ(QImage(path(u"smiley2.png"_s)).size(), QSize(8, 8));
    // Sender links are internal: they never become hrefs of the page.
    EXPECT_FALSE(html.contains("orbelia-member"));

    // Read back as a document, the text is the same.
    QTextDocument back;
    back.setHtml(QString::fromUtf8(html));
    // Pictures read back as object replacement characters, which the plain export has no use for,
    // so they are removed before comparing.
    EXPECT_EQ(back.toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed().toStdString(),
              ConversationExport::plainText(m_model).trimmed().toStdString());
}

TEST_F(ExportTest, PlainTextIsUtf8WithLineFeeds)
{
    ASSERT_TRUE(
        ConversationExport::save(m_model, ConversationExport::Format::Text, path(u"salon.txt"_s), {}));
    QFile file(path(u"salon.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_EQ(QString::fromUtf8(bytes),
              u"[10:00:00] Julie> bonjour <b>&amp; \"é\" {\\rtf}\n<Ghost>> Moi tout en gras\n"_s);
    // "é" is written as UTF-8, not as the Windows-1252 byte.
    EXPECT_TRUE(bytes.contains("\xc3\xa9"));
}

TEST_F(ExportTest, RtfHasTablesBalancedGroupsAndPictures)
{
    const QByteArray rtf = RtfWriter::write(m_model);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    // A backslash escapes the next byte, so the escaped braces and backslashes of the text are not
    // counted. The depth must never go below zero and must end at zero.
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
    // Each picture reference embeds its own PNG, so the repeated red picture appears twice here,
    // unlike the shared file in HTML.
    EXPECT_EQ(rtf.count("\\pngblip"), 3);
    EXPECT_TRUE(rtf.contains("\\u233?"));       // é
    EXPECT_TRUE(rtf.contains("\\{\\\\rtf\\}")); // braces and backslash of the text escaped
    EXPECT_TRUE(rtf.contains("\\b "));
    EXPECT_TRUE(rtf.contains("\\fs20"));
}

TEST_F(ExportTest, RtfOpensInLibreOffice)
{
    // Looks for libreoffice first and falls back to soffice. The test is skipped when neither is
    // found.
    const QString office = QStandardPaths::findExecutable(u"libreoffice"_s).isEmpty()
                               ? QStandardPaths::findExecutable(u"soffice"_s)
                               : QStandardPaths::findExecutable(u"libreoffice"_s);
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_TRUE(ConversationExport::save(m_model, ConversationExport::Format::Rtf, path(u"salon.rtf"_s), {}));
    QProcess p;
    // A profile folder inside the temporary folder keeps the conversion away from the user's
    // profile. The text output lands as salon.txt beside the input.
    p.start(office, {u"--headless"_s, u"-env:UserInstallation=file://"_s + m_dir.path() + u"/profile"_s,
                     u"--convert-to"_s, u"txt:Text"_s, u"--outdir"_s, m_dir.path(), path(u"salon.rtf"_s)});
    // Waits at most 120 000 ms for the conversion to end.
    ASSERT_TRUE(p.waitForFinished(120000));
    QFile txt(path(u"salon.txt"_s));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(txt.readAll()).contains(u"bonjour"_s));
}

TEST_F(ExportTest, FailedSaveAndFormatChoice)
{
    // Saving fails when the parent folders do not exist, in both text and HTML.
    EXPECT_FALSE(ConversationExport::save(m_model, ConversationExport::Format::Text,
                                          path(u"missing/folder/x.txt"_s), {}));
    EXPECT_FALSE(ConversationExport::save(m_model, ConversationExport::Format::Html,
                                          path(u"missing/folder/x.html"_s), {}));
    // Dialog filters 1 to 3 map to Html, Rtf and Text. The extension match ignores case, and a
    // path with no extension gives Text.
    EXPECT_EQ(ConversationExport::formatOfFilter(1), ConversationExport::Format::Html);
    EXPECT_EQ(ConversationExport::formatOfFilter(2), ConversationExport::Format::Rtf);
    EXPECT_EQ(ConversationExport::formatOfFilter(3), ConversationExport::Format::Text);
    EXPECT_EQ(ConversationExport::formatOfPath(u"a.HTM"_s), ConversationExport::Format::Html);
    EXPECT_EQ(ConversationExport::formatOfPath(u"a.rtf"_s), ConversationExport::Format::Rtf);
    EXPECT_EQ(ConversationExport::formatOfPath(u"a"_s), ConversationExport::Format::Text);
}

namespace {

// Collects distinct "#rrggbb" values written after "color:". For "color:#ff0000" found at 0,
// mid(6, 7) gives "#ff0000". The search then resumes 7 characters on.
QStringList coloursIn(const QString &text)
{
    QStringList colours;
    qsizetype at = 0;
    while ((at = text.indexOf(u"color:#"_s, at)) >= 0) {
        const QString colour = text.mid(at + 6, 7);
        if (!colours.contains(colour))
            colours.append(colour);
        at += 7;
    }
    return colours;
}

} // namespace

// Exports come from the conversation's data: every colour of rainbow text and every picture, in
// each format.
TEST(ExportFromTheModel, KeepsColoursAndPictures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ChatRenderState::shared().reset();
    ConversationModel model;
    RoomConversation room(&model);
    // Colour code 11 makes this message rainbow text. The expectations below need at least eleven
    // colours and three pictures from it.
    room.ShowRoomMessage(julieOfNice(), u"0111arc en ciel :) et :-) puis #03 fin"_s, u"Julie"_s, u"Moi"_s,
                         false, QTime());

    const QString html = dir.filePath(u"salon.html"_s);
    ASSERT_TRUE(ConversationExport::save(model, ConversationExport::Format::Html, html, u"Salon"_s));
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    // At least one distinct colour for each of the eleven rainbow steps.
    EXPECT_GE(coloursIn(text).size(), 11) << text.toStdString();
    EXPECT_EQ(text.count(u"<img "_s), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(QImage(dir.filePath(u"smiley%1.png"_s.arg(i))).isNull()) << i;

    const QByteArray rtf = RtfWriter::write(model);
    QStringList colourRefs;
    // Reads the digits after each \cf and keeps every distinct colour table reference.
    for (qsizetype at = 0; (at = rtf.indexOf("\\cf", at)) >= 0;) {
        at += 3;
        QString ref;
        while (at < rtf.size() && rtf[at] >= '0' && rtf[at] <= '9')
            ref += QLatin1Char(rtf[at++]);
        if (!colourRefs.contains(ref))
            colourRefs.append(ref);
    }
    EXPECT_GE(colourRefs.size(), 11);
    EXPECT_EQ(rtf.count("\\pngblip"), 3);
}

// A long conversation leaves memory for a temporary file; the export still holds every message,
// in order.
TEST(ExportFromTheModel, TwentyThousandMessagesAreAllExported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ChatRenderState::shared().reset();
    ConversationModel model;
    // Messages beyond what is kept in memory go to a spill file in this folder, one chunk at a
    // time.
    model.setSpillFolder(dir.path());
    model.setKeptInMemory(ConversationModel::SpillChunk);
    RoomConversation room(&model);
    const TMembreInfo julie = julieOfNice();
    constexpr int kCount = 20000;
    for (int i = 0; i < kCount; ++i)
        room.ShowRoomMessage(julie, u"0111message numéro %1 :)"_s.arg(i), u"Julie"_s, u"Moi"_s, false,
                             QTime());
    // Memory never holds more than two chunks, so most messages must have been written to the
    // spill file.
    EXPECT_LE(model.messagesInMemory(), 2 * ConversationModel::SpillChunk);
    EXPECT_GT(model.spill().bytes(), 0);

    const QString path = dir.filePath(u"salon.txt"_s);
    ASSERT_TRUE(ConversationExport::save(model, ConversationExport::Format::Text, path, {}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kCount);
    // Samples every 997th line plus the last. Each line ends in a space because the smiley that
    // follows it leaves no text.
    for (int i = 0; i < kCount; i += 997)
        EXPECT_EQ(lines[i], u"Julie> message numéro %1 "_s.arg(i));
    EXPECT_EQ(lines.last(), u"Julie> message numéro %1 "_s.arg(kCount - 1));

    const QString html = dir.filePath(u"salon.html"_s);
    ASSERT_TRUE(ConversationExport::save(model, ConversationExport::Format::Html, html, u"Salon"_s));
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    // One paragraph and one picture per message, including those read back from the spill file.
    EXPECT_EQ(bytes.count("<p "), kCount);
    EXPECT_EQ(bytes.count("<img "), kCount);
}
