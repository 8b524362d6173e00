// Loads arbitrary file bytes as the text-file sender does and sends the lines. Checks that the loaded
// text holds only characters of the program's code page and no carriage return; that its lines hold
// no line break and join back into the text; that each chat line built from a line is one line with
// the line's text at its end, whatever the line or the correspondent's identifier holds; that the
// sender hands over every line once, in order; and that a memo saved and loaded again is the same
// (when its bytes cannot be mistaken for UTF-8).
//
// Input: a choice byte, then "file bytes \x1E correspondent identifier".

#include "ChatCommands.h"
#include "ChatLineCodec.h"
#include "CodePage.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "MemoFile.h"
#include "TextFileSender.h"

#include <QStringDecoder>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The pause of the sender, elapsed by hand.
class ManualPause : public TextFileSender::Pause
{
public:
    explicit ManualPause(std::function<void()> *pending)
        : m_pending(pending)
    {
    }
    void start(int milliseconds, std::function<void()> elapsed) override
    {
        FUZZ_CHECK(milliseconds >= 1000 && milliseconds <= 5000);
        *m_pending = std::move(elapsed);
    }
    void stop() override { *m_pending = nullptr; }

private:
    std::function<void()> *m_pending;
};

bool validUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t choice = input.byte();
    const QByteArray bytes = input.piece();
    const QString id = CodePage::fromWindows1252(input.rest());

    const QString text = MemoFile::decode(bytes);
    FUZZ_CHECK(!text.contains(u'\r'));
    for (const QChar c : text)
        FUZZ_CHECK(CodePage::contains(c));
    const QByteArray content = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (!validUtf8(content))
        FUZZ_CHECK(text ==
                   CodePage::fromWindows1252(content).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n'));

    const QStringList lines = TextFileSender::linesOf(text);
    FUZZ_CHECK(text.isEmpty() == lines.isEmpty());
    for (const QString &line : lines) {
        for (const QChar c : line)
            FUZZ_CHECK(!isBreak(c));
    }
    if (!text.isEmpty()) {
        QString joined = lines.join(u'\n');
        if (text.endsWith(u'\n'))
            joined += u'\n';
        QString expected = text;
        expected.replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
        FUZZ_CHECK(joined == expected);
    }

    // The chat lines: one line each, the text at its end.
    const TextFileSender::Target room{u"Salon"_s, u"Salon"_s, u"0"_s};
    const TextFileSender::Target correspondent{u"Quelqu'un"_s, u"Privé"_s, id};
    const TextFileSender::Target &target = choice & 1 ? correspondent : room;
    QStringList expectedSent;
    for (const QString &line : lines) {
        const QString chat = TextFileSender::lineFor(target, line);
        FUZZ_CHECK(!chat.contains(u'\r') && !chat.contains(u'\n'));
        FUZZ_CHECK(chat.endsWith(u"0100"_s + line));
        const std::optional<ChatLine> decoded =
            ChatLineCodec::decode(ChatLineCodec::encodeText(chat).chopped(1));
        FUZZ_CHECK(decoded.has_value());
        FUZZ_CHECK(decoded->command == (&target == &room ? u"70"_s : u"72"_s));
        if (&target == &correspondent) {
            // The identifier is the first field, without what could split it.
            FUZZ_CHECK(decoded->params.size() == (line.contains(u'\t') ? 2 + line.count(u'\t') : 2) ||
                       line.endsWith(u'\t'));
            FUZZ_CHECK(decoded->params.value(0) == ChatCommands::field(id));
        }
        expectedSent.append(chat);
    }

    // The sender hands over every line once, in order.
    QStringList sent;
    std::function<void()> pending;
    int finished = 0;
    {
        TextFileSender sender([&sent](const QString &line) { sent.append(line); }, [] { return true; });
        sender.setPause(std::make_unique<ManualPause>(&pending));
        QObject::connect(&sender, &TextFileSender::finished, [&finished] { ++finished; });
        sender.start(lines, target, choice >> 4);
        for (qsizetype i = 0; i <= lines.size() + 1 && pending; ++i) {
            const std::function<void()> elapse = std::move(pending);
            pending = nullptr;
            elapse();
        }
        FUZZ_CHECK(!sender.isRunning());
    }
    FUZZ_CHECK(sent == expectedSent);
    FUZZ_CHECK(finished == 1);

    // A memo saved and loaded again.
    if (choice & 2) {
        const QString path = fuzzScratchFolder() + u"/memo.txt"_s;
        QString error;
        FUZZ_CHECK(MemoFile::write(path, lines, error));
        QString back;
        FUZZ_CHECK(MemoFile::read(path, back, error));
        QByteArray written;
        for (const QString &line : lines)
            written += CodePage::toWindows1252(line) + "\r\n";
        // Bytes that happen to be UTF-8 (beyond plain ASCII) are read as UTF-8, and a leading byte-order
        // mark is dropped: such a memo cannot come back as it was.
        bool ascii = true;
        for (const char b : written)
            ascii = ascii && static_cast<unsigned char>(b) < 0x80;
        if (ascii || (!validUtf8(written) && !written.startsWith("\xEF\xBB\xBF")))
            FUZZ_CHECK(TextFileSender::linesOf(back) == lines);
    }
    return 0;
}
