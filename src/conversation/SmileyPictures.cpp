#include "SmileyPictures.h"

#include "PictureLists.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Smiley {
    const char16_t *name;
    const char16_t *emoji;
};

// Code "01" is the first entry, "45" the last.
const Smiley kSmileys[45] = {
    {u"ANGEL", u"\U0001F607"},    {u"ANGRY", u"\U0001F620"},   {u"BAT", u"\U0001F987"},
    {u"BEER", u"\U0001F37A"},     {u"BHEART", u"\U0001F494"},  {u"CAKE", u"\U0001F382"},
    {u"CAMERA", u"\U0001F4F7"},   {u"CLOCK", u"\U0001F552"},   {u"COFFEE", u"\u2615"},
    {u"CONFUSED", u"\U0001F615"}, {u"CRY", u"\U0001F622"},     {u"DEVIL", u"\U0001F608"},
    {u"DOG", u"\U0001F436"},      {u"DOWN", u"\U0001F44E"},    {u"EMBAR", u"\U0001F633"},
    {u"FILM", u"\U0001F3AC"},     {u"FOOT", u"\u26BD"},        {u"GIRL", u"\U0001F467"},
    {u"GUY", u"\U0001F466"},      {u"HEART", u"\u2764\uFE0F"}, {u"HUM", u"\U0001F914"},
    {u"KISS", u"\U0001F618"},     {u"MOON", u"\U0001F319"},    {u"NERD", u"\U0001F913"},
    {u"NOTE", u"\U0001F3B5"},     {u"OMG", u"\U0001F631"},     {u"PARTY", u"\U0001F973"},
    {u"PHONE", u"\U0001F4DE"},    {u"PRESENT", u"\U0001F381"}, {u"ROSE", u"\U0001F339"},
    {u"SAD", u"\U0001F641"},      {u"SHADE", u"\U0001F60E"},   {u"SICK", u"\U0001F922"},
    {u"SLEEPY", u"\U0001F634"},   {u"SLOW", u"\U0001F422"},    {u"SMILE", u"\U0001F642"},
    {u"STAR", u"\u2B50"},         {u"TEETH", u"\U0001F601"},   {u"TELLME", u"\U0001F4AC"},
    {u"TONGUE", u"\U0001F61B"},   {u"UP", u"\U0001F44D"},      {u"VANGRY", u"\U0001F621"},
    {u"WHAT", u"\U0001F610"},     {u"WINK", u"\U0001F609"},    {u"ZIP", u"\U0001F910"},
};

const QString kEmojiFamily = u"Noto Color Emoji"_s;

int indexOfName(const QString &name)
{
    // Linear, exact and case-sensitive comparison; -1 when the name is unknown.
    for (int i = 0; i < 45; ++i) {
        if (name == QStringView(kSmileys[i].name))
            return i;
    }
    return -1;
}

// True as soon as any pixel has non-zero alpha, that is, the font drew something.
bool hasVisiblePixels(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                return true;
        }
    }
    return false;
}

QImage renderEmoji(const QString &emoji, int scale)
{
    // Draw large, then scale down smoothly: the colour font holds large bitmaps.
    const int canvasSide = 80 * std::max(1, (SmileyPictures::kSize * scale + 63) / 64);
    QImage large(canvasSide, canvasSide, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    QPainter p(&large);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(kEmojiFamily);
    font.setPixelSize(canvasSide * 4 / 5);
    p.setFont(font);
    p.drawText(QRect(0, 0, canvasSide, canvasSide), Qt::AlignCenter, emoji);
    p.end();
    if (!hasVisiblePixels(large))
        return {};
    // Trim to the drawn pixels so that every emoji fills the same square.
    QRect bounds;
    for (int y = 0; y < canvasSide; ++y) {
        for (int x = 0; x < canvasSide; ++x) {
            if (qAlpha(large.pixel(x, y)) > 8)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    // Centring the trimmed pixels in a square of their longer side keeps the emoji's proportions.
    const int side = qMax(bounds.width(), bounds.height());
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter sp(&square);
    sp.drawImage((side - bounds.width()) / 2, (side - bounds.height()) / 2, large, bounds.x(), bounds.y(),
                 bounds.width(), bounds.height());
    sp.end();
    const int side2 = SmileyPictures::kSize * scale;
    return square.scaled(side2, side2, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

const QStringList &SmileyPictures::names()
{
    // Built once, on the first call.
    static const QStringList list = [] {
        QStringList l;
        for (const Smiley &s : kSmileys)
            l << QString::fromUtf16(s.name);
        return l;
    }();
    return list;
}

QString SmileyPictures::emojiFor(const QString &name)
{
    const int i = indexOfName(name);
    return i < 0 ? QString() : QString::fromUtf16(kSmileys[i].emoji);
}

bool SmileyPictures::emojiFontAvailable()
{
    // Decided once per process. It is false without a QGuiApplication, because the font database
    // needs one.
    static const bool available = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr &&
                                  QFontDatabase::families().contains(kEmojiFamily);
    return available;
}

QImage SmileyPictures::fallbackPicture(const QString &name, qreal ratio)
{
    const int i = indexOfName(name);
    if (i < 0)
        return {};
    const int scale = PictureLists::scaleFor(ratio);
    QImage image(kSize * scale, kSize * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing below is in logical kSize units, enlarged by the scale.
    p.scale(scale, scale);
    // A yellow face with a ring whose colour tells the pictures apart.
    p.setPen(QPen(QColor::fromHsv((i * 360 / 45) % 360, 200, 200), 2));
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(QRectF(1.5, 1.5, kSize - 3, kSize - 3));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(6, 6, 2.5, 3));
    p.drawEllipse(QRectF(11.5, 6, 2.5, 3));
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. The arc starts at -20° and sweeps 140° clockwise
    // through the bottom, drawing a smile.
    p.drawArc(QRectF(5.5, 7, 9, 7), -20 * 16, -140 * 16);
    p.end();
    image.setDevicePixelRatio(scale);
    return image;
}

QImage SmileyPictures::picture(const QString &name, qreal ratio)
{
    static QHash<QString, QImage> cache;
    const int scale = PictureLists::scaleFor(ratio);
    // Example keys: "SMILE" at scale 1, "SMILE@2" at scale 2. Unknown names return before caching
    // and are never stored.
    const QString key = scale == 1 ? name : name + u'@' + QString::number(scale);
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    const QString emoji = emojiFor(name);
    if (emoji.isEmpty())
        return {};
    QImage image;
    if (emojiFontAvailable())
        image = renderEmoji(emoji, scale);
    if (image.isNull())
        image = fallbackPicture(name, ratio);
    image.setDevicePixelRatio(scale);
    cache.insert(key, image);
    return image;
}

QString SmileyPictureName(const QString &code)
{
    if (code.size() != 2)
        return {};
    const QChar a = code[0];
    const QChar b = code[1];
    if (a >= u'0' && a <= u'9' && b >= u'0' && b <= u'9') {
        // Example: "07" gives 7, so kSmileys[6]. "00" and "46" to "99" give empty.
        const int n = (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
        if (n >= 1 && n <= 45)
            return QString::fromUtf16(kSmileys[n - 1].name);
        return {};
    }
    // Exact match only, so ":D" is not found; only ":d" is.
    static const QHash<QString, QString> shortCodes = {
        {u":["_s, u"BAT"_s},    {u":s"_s, u"CONFUSED"_s}, {u":("_s, u"SAD"_s},
        {u":)"_s, u"SMILE"_s},  {u":d"_s, u"TEETH"_s},    {u":p"_s, u"TONGUE"_s},
        {u":@"_s, u"VANGRY"_s}, {u":|"_s, u"WHAT"_s},     {u";)"_s, u"WINK"_s},
    };
    return shortCodes.value(code);
}
