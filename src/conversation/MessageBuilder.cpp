/*
 * Collects the runs and plain text of one message as the renderer calls the ChatView append
 * methods. fitting cuts each text to the room left and blanks its control characters. appendRun
 * then adds the text to m_text and either extends the last plain run or starts a new one. Pictures
 * and links are registered in the model and referred to by index. take moves the finished message
 * out, with its text as UTF-8.
 */
#include "MessageBuilder.h"

#include "ConversationModel.h"
#include "RenderLimits.h"

MessageBuilder::MessageBuilder(ConversationModel &model, int paragraphStyle)
    : m_model(model)
{
    // The paragraph style is stored in 8 bits.
    m_message.paragraphStyle = quint8(paragraphStyle);
    m_message.runs.reserve(16);
}

MessageBuilder::MessageBuilder(ConversationModel &model, TChatMessage message)
    : m_model(model)
    , m_message(std::move(message))
    , m_text(m_message.plainText())
{
}

QString MessageBuilder::fitting(const QString &text) const
{
    // The room left is the limit minus the characters held: were the limit 1000 and 990 characters
    // held, only 10 characters of the next text would be kept, and none once the limit is reached.
    QString part = text.left(qMax<qsizetype>(0, RenderLimits::MaxParagraphCharacters - m_text.size()));
    for (qsizetype k = 0; k < part.size(); ++k) {
        const char16_t u = part.at(k).unicode();
        // C0 controls, DEL, the Unicode line and paragraph separators and the object replacement
        // character each become one blank. The length is unchanged, so run lengths still match the
        // text.
        if (u < 0x20 || u == 0x7F || u == QChar::LineSeparator || u == QChar::ParagraphSeparator ||
            u == QChar::ObjectReplacementCharacter)
            part[k] = u' ';
    }
    return part;
}

void MessageBuilder::appendRun(TChatRun run, const QString &text)
{
    run.length = quint16(text.size());
    m_text += text;
    // Plain text of one style continues the run before it.
    if (run.kind == TChatRun::Text && !m_message.runs.isEmpty()) {
        TChatRun &last = m_message.runs.last();
        // Runs merge only when the sum fits in the 16-bit length: 65000 plus 1000 starts a new run
        // instead of wrapping around.
        if (last.kind == TChatRun::Text && last.style == run.style &&
            int(last.length) + int(run.length) <= 0xFFFF) {
            last.length = quint16(last.length + run.length);
            return;
        }
    }
    m_message.runs.append(run);
}

void MessageBuilder::appendText(int style, const QString &text)
{
    const QString part = fitting(text);
    if (part.isEmpty())
        return;
    TChatRun run;
    run.kind = TChatRun::Text;
    run.style = quint16(qMax(0, style));
    appendRun(run, part);
}

void MessageBuilder::appendEffectText(int base, const TChatEffect &effect, const QString &text)
{
    const QString part = fitting(text);
    if (part.isEmpty())
        return;
    TChatRun run;
    // Without any effect, the run is plain text in the effect's style at offset 0 and may merge
    // with the run before it. With an effect, it keeps the base style and the effect data.
    run.kind = effect.any() ? TChatRun::Effect : TChatRun::Text;
    run.style = quint16(qMax(0, effect.any() ? base : effect.styleAt(base, 0)));
    run.setEffect(effect);
    appendRun(run, part);
}

void MessageBuilder::appendLink(int style, const QString &text, const QString &href)
{
    const QString part = fitting(text);
    if (part.isEmpty())
        return;
    const int index = m_model.linkIndex(href);
    TChatRun run;
    // A link the model gives no index for, shown by a negative value, becomes plain text with
    // index 0.
    run.kind = index >= 0 ? TChatRun::Link : TChatRun::Text;
    run.style = quint16(qMax(0, style));
    run.index = quint32(qMax(0, index));
    appendRun(run, part);
}

void MessageBuilder::appendPicture(const QString &key, const QImage &picture)
{
    if (picture.isNull())
        return;
    const int index = m_model.pictures().add(key, picture);
    // A picture the model refuses, shown by a negative index, adds no run.
    if (index < 0)
        return;
    TChatRun run;
    run.kind = TChatRun::Picture;
    run.index = quint32(index);
    // A picture adds no character to m_text and is never merged, so the character offsets of text
    // runs count only text.
    m_message.runs.append(run);
}

void MessageBuilder::appendAnimatedPicture(const QString &name, const QImage &picture)
{
    // The prefix keeps the keys of animated smileys apart from other picture keys.
    appendPicture(QStringLiteral("smiley/") + name, picture);
}

TChatMessage MessageBuilder::take()
{
    // A conversation keeps many messages: nothing beyond what they hold.
    m_message.text = m_text.toUtf8();
    // The text and runs are shrunk to their size because the model keeps many messages.
    m_message.text.squeeze();
    m_message.runs.squeeze();
    return std::move(m_message);
}
