// Renders an arbitrary chat text (smiley codes, faces, special and numbered pictures, effects) the
// way a room or private window does. Checks that a rendering is one bracketed update of non-empty
// runs in valid styles, merged by style, holding no character that could start a line; that every
// picture is a real picture and one key always names the same picture; that the runs are the text's
// own characters in order, each picture standing for two to seven of them; that with pictures off
// the runs are the whole text; that the same text renders the same way again; and that a document
// view receives exactly the runs and pictures, in one paragraph.
//
// Input: size byte, colour byte, option byte, then the text in UTF-8 (lenient, as the chat line).

#include "ChatRenderState.h"
#include "ChatStyleTable.h"
#include "ChatTextRenderer.h"
#include "CodePage.h"
#include "DocumentChatView.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "SmileyPictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

struct Call {
    enum Kind { Text, Picture, Smiley } kind;
    int style = -1;
    QString text; // the run, or the picture key / smiley name
    bool operator==(const Call &other) const
    {
        return kind == other.kind && style == other.style && text == other.text;
    }
};

// Records the calls and checks each one as it comes.
class CheckingView : public ChatView
{
public:
    void beginUpdate() override
    {
        FUZZ_CHECK(m_begins == 0);
        ++m_begins;
    }
    void endUpdate() override
    {
        FUZZ_CHECK(m_begins == 1 && m_ends == 0);
        ++m_ends;
    }
    void appendText(int style, const QString &text) override
    {
        FUZZ_CHECK(m_begins == 1 && m_ends == 0);
        FUZZ_CHECK(style_chat().isValid(style));
        FUZZ_CHECK(!text.isEmpty());
        // Runs of one style are merged: two runs in a row differ in style.
        FUZZ_CHECK(calls.isEmpty() || calls.last().kind != Call::Text || calls.last().style != style);
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            FUZZ_CHECK(u >= 0x20 && u != 0x7F && u != QChar::LineSeparator && u != QChar::ParagraphSeparator);
        }
        calls.append({Call::Text, style, text});
    }
    void appendPicture(const QString &key, const QImage &picture) override
    {
        FUZZ_CHECK(m_begins == 1 && m_ends == 0);
        FUZZ_CHECK(!key.isEmpty());
        checkSamePicture(u"picture:" + key, picture);
        calls.append({Call::Picture, -1, key});
    }
    void appendAnimatedPicture(const QString &name, const QImage &picture) override
    {
        FUZZ_CHECK(m_begins == 1 && m_ends == 0);
        FUZZ_CHECK(SmileyPictures::names().contains(name));
        checkSamePicture(u"smiley:" + name, picture);
        calls.append({Call::Smiley, -1, name});
    }
    bool complete() const { return m_begins == 1 && m_ends == 1; }

    QList<Call> calls;

private:
    static void checkSamePicture(const QString &key, const QImage &picture)
    {
        FUZZ_CHECK(!picture.isNull());
        FUZZ_CHECK(picture.width() <= 64 && picture.height() <= 64);
        static QHash<QString, QImage> seen;
        const auto it = seen.constFind(key);
        if (it == seen.constEnd())
            seen.insert(key, picture);
        else
            FUZZ_CHECK(*it == picture);
    }

    int m_begins = 0;
    int m_ends = 0;
};

QChar shown(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || u == QChar::LineSeparator || u == QChar::ParagraphSeparator ? QChar(u' ')
                                                                                                : c;
}

QList<Call> render(const QString &text, int base, const TRenderOptions &options, const ChatRenderState &start)
{
    ChatRenderState::shared() = start;
    CheckingView view;
    RenderChatText(view, text, base, options);
    FUZZ_CHECK(view.complete());
    return view.calls;
}

const QString kSizes[] = {u"00"_s, u"01"_s, u"02"_s, u"03"_s, u"3"_s, u"-1"_s, u""_s, u"x"_s};
const QString kColours[] = {u"00"_s, u"01"_s, u"05"_s, u"10"_s, u"11"_s, u"12"_s, u"+11"_s, u"zz"_s};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_chat_text";
    static char *argv[] = {name, nullptr};
    // The smiley pictures are drawn from a font, which needs a graphical application.
    // It lives as long as the process: destroying it at exit would leave the font caches it holds
    // to the leak checker.
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t sizeChoice = input.byte();
    const uint8_t colourChoice = input.byte();
    const uint8_t options = input.byte();
    const std::optional<QString> decoded = CodePage::fromChatUtf8(input.rest());
    if (!decoded)
        return 0;
    const QString &text = *decoded;

    // The effects state as earlier messages left it, and the base style of this message.
    ChatRenderState::shared().reset();
    for (int i = 0; i < (options >> 4); ++i)
        NextStyle(ChatStyleIndex(u"03"_s, u"11"_s, false));
    int base = ChatStyleIndex(kSizes[sizeChoice % 8], kColours[colourChoice % 8], options & 1);
    if (sizeChoice & 0x80)
        base = colourChoice % style_chat().count(); // a link or special style as the base
    const ChatRenderState start = ChatRenderState::shared();
    const TRenderOptions renderOptions{bool(options & 2), bool(options & 4)};

    const QList<Call> calls = render(text, base, renderOptions, start);
    FUZZ_CHECK(render(text, base, renderOptions, start) == calls);

    // The runs are the text's characters in order; each picture stands for two to seven of them.
    qsizetype runChars = 0;
    qsizetype pictures = 0;
    qsizetype at = 0;
    for (const Call &call : calls) {
        if (call.kind != Call::Text) {
            ++pictures;
            continue;
        }
        runChars += call.text.size();
        for (const QChar c : call.text) {
            while (at < text.size() && shown(text[at]) != c)
                ++at;
            FUZZ_CHECK(at < text.size());
            ++at;
        }
    }
    FUZZ_CHECK(runChars + 2 * pictures <= text.size());
    FUZZ_CHECK(runChars + 7 * pictures >= text.size());

    // Without pictures every character is a run character.
    if (!renderOptions.smileys && !renderOptions.faces) {
        FUZZ_CHECK(pictures == 0);
        QString all;
        for (const Call &call : calls)
            all += call.text;
        QString expected = text;
        for (QChar &c : expected)
            c = shown(c);
        FUZZ_CHECK(all == expected);
    }

    // A document gets the same runs and pictures, in the one paragraph it had.
    if (options & 8) {
        QTextDocument document;
        DocumentChatView view(&document);
        view.startParagraph();
        ChatRenderState::shared() = start;
        RenderChatText(view, text, base, renderOptions);
        FUZZ_CHECK(document.blockCount() == 1);
        QString expected;
        for (const Call &call : calls)
            expected += call.kind == Call::Text ? call.text : QString(QChar::ObjectReplacementCharacter);
        FUZZ_CHECK(document.firstBlock().text() == expected);
    }
    return 0;
}
