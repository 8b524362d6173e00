// Draws every picture of the chat renderer on one sheet: face parts, hands, composed faces,
// special and numbered pictures, smileys. Usage: orbelia-picturesheet [output.png]

#include "ChatColors.h"
#include "PictureComposer.h"
#include "PictureLists.h"
#include "SmileyPictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Each picture is drawn at twice its pixel size: cell() multiplies the image size by this, so a 28
// x 25 picture takes 56 x 50 pixels on the sheet.
constexpr int kScale = 2;
constexpr int kWidth = 1400;
constexpr int kMargin = 16;

// Lays cells out left to right and wraps to a new row. m_x and m_y are the top-left corner of the
// next cell, and m_rowHeight is the tallest cell so far in the current row, which decides where
// the next row starts.
class Sheet
{
public:
    explicit Sheet(QPainter &p)
        : m_p(p)
    {
    }

    void title(const QString &text)
    {
        // Closing the current row first places the heading below the tallest cell, not just below
        // the last one drawn.
        newRow();
        m_y += 10;
        QFont f = m_p.font();
        f.setBold(true);
        f.setPixelSize(16);
        m_p.setFont(f);
        m_p.setPen(Qt::black);
        m_p.drawText(kMargin, m_y + 16, text);
        m_y += 24;
        m_x = kMargin;
        m_rowHeight = 0;
    }

    // One cell: the picture scaled up (nearest pixel), a label under it.
    void cell(const QImage &image, const QString &label, int cellWidth)
    {
        const QSize size = image.size() * kScale;
        // The cell is at least the scaled width plus 8 pixels, so wide pictures keep a gap. For
        // example, a 32 x 20 picture becomes 64 wide, and with cellWidth 72 the cell stays max(72,
        // 72) = 72.
        const int w = qMax(cellWidth, size.width() + 8);
        // A cell wider than the whole row still goes on a fresh row by itself, because newRow only
        // moves m_x back to the margin.
        if (m_x + w > kWidth - kMargin)
            newRow();
        // The grey backdrop shows the picture's full bounds where its pixels are transparent.
        m_p.fillRect(m_x, m_y, size.width(), size.height(), QColor(0xDD, 0xDD, 0xDD));
        m_p.drawImage(QRect(QPoint(m_x, m_y), size), image);
        QFont f = m_p.font();
        f.setBold(false);
        f.setPixelSize(10);
        m_p.setFont(f);
        m_p.setPen(QColor(60, 60, 60));
        m_p.drawText(QRect(m_x, m_y + size.height() + 1, w - 4, 13), Qt::AlignLeft, label);
        m_x += w;
        // The extra 16 pixels hold the label, which sits 1 pixel below the picture and is 13
        // pixels tall.
        m_rowHeight = qMax(m_rowHeight, size.height() + 16);
    }

    void newRow()
    {
        // An empty row has height 0 and does not move m_y, so a title right after newRow adds no
        // blank gap.
        if (m_rowHeight > 0)
            m_y += m_rowHeight + 6;
        m_x = kMargin;
        m_rowHeight = 0;
    }

    int bottom() const { return m_y + m_rowHeight + kMargin; }

private:
    QPainter &m_p;
    int m_x = kMargin;
    int m_y = kMargin;
    int m_rowHeight = 0;
};

void drawSheet(QPainter &p)
{
    const PictureLists &lists = PictureLists::shared();
    Sheet sheet(p);
    const QString eyes = u":;8%OB][<>{}('|"_s;
    const QString noses = u"-=oO&*!$#<>"_s;
    const QString mouths = u")/(\\pDoOx}{|*#[$!"_s;

    // The label loops index the eyes, noses and mouths strings by picture number, so each list's
    // count must not exceed its string's length (15, 11 and 17 characters).
    sheet.title(u"Yeux (15, 28 x 25, couleur clé en (1, 1))"_s);
    for (int i = 0; i < PictureLists::kEyesCount; ++i)
        sheet.cell(lists.eyes(i), u"%1 « %2 »"_s.arg(i).arg(eyes[i]), 64);
    sheet.title(u"Nez (11, 28 x 25, peau en (14, 12))"_s);
    for (int i = 0; i < PictureLists::kNoseCount; ++i)
        sheet.cell(lists.nose(i), u"%1 « %2 »"_s.arg(i).arg(noses[i]), 64);
    sheet.title(u"Bouches (17, 28 x 25)"_s);
    for (int i = 0; i < PictureLists::kMouthCount; ++i)
        sheet.cell(lists.mouth(i), u"%1 « %2 »"_s.arg(i).arg(mouths[i]), 64);
    sheet.title(u"Mains (4, 10 x 22)"_s);
    for (int i = 0; i < PictureLists::kHandCount; ++i)
        sheet.cell(lists.hand(i), QString::number(i), 40);

    sheet.title(u"Visages composés : un par nez, puis variantes et mains"_s);
    // n % 15 and n % 17 keep the eye and mouth indices inside their strings while n runs through
    // every nose.
    for (int n = 0; n < PictureLists::kNoseCount; ++n)
        sheet.cell(PictureComposer::composeFace(n % 15, n, n % 17, 0, -1),
                   QString(eyes[n % 15]) + noses[n] + mouths[n % 17], 64);
    sheet.newRow();
    for (int v = -4; v <= 9; ++v)
        sheet.cell(ComposeFace(u':', u'-', u')', 0, v), u":-) %1"_s.arg(v), 56);
    sheet.newRow();
    // Entry 0 is never read because h starts at 1. h % 3 == 0 picks variant 5 for hands 3 and 6,
    // and every other hand gets -1.
    const char *handCodes[7] = {"", "#dd", "#cd", "#cc", "#dc", "#d", "#c"};
    for (int h = 1; h <= 6; ++h)
        sheet.cell(ComposeFace(u':', u'-', u')', h, h % 3 == 0 ? 5 : -1),
                   u":-)"_s + QString::fromLatin1(handCodes[h]), 80);
    sheet.cell(ComposeFace(u'B', u'-', u'$', 0, -1), u"B-$"_s, 64);
    sheet.cell(ComposeFace(u'O', u'O', u')', 0, -1), u"OO)"_s, 64);

    sheet.title(u"Images spéciales (15, 30 x 30), recadrées ; 2, 4, 13, 14 en variante 5"_s);
    for (int i = 0; i < PictureLists::kSpecialCount; ++i) {
        const bool face = i == 2 || i == 4 || i == 13 || i == 14;
        // The width 2 with a '0' fill pads the number, so 7 is shown as "#07".
        sheet.cell(PictureComposer::special(i, -1), u"#%1"_s.arg(i, 2, 10, QChar(u'0')), 70);
        if (face)
            sheet.cell(PictureComposer::special(i, 5), u"#%1 5"_s.arg(i, 2, 10, QChar(u'0')), 70);
    }

    sheet.title(u"Images numérotées (120, 32 x 20)"_s);
    for (int i = 0; i < PictureLists::kPaidCount; ++i)
        sheet.cell(PictureComposer::paid(i), u"@%1"_s.arg(i, 3, 10, QChar(u'0')), 72);

    sheet.title(SmileyPictures::emojiFontAvailable() ? u"Smileys (45, police emoji couleur)"_s
                                                     : u"Smileys (45, dessins de remplacement)"_s);
    for (const QString &name : SmileyPictures::names())
        sheet.cell(SmileyPictures::picture(name), name, 72);
    sheet.title(u"Smileys de remplacement (sans police emoji)"_s);
    for (const QString &name : SmileyPictures::names())
        sheet.cell(SmileyPictures::fallbackPicture(name), name, 72);
    sheet.newRow();
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used only when the caller has not chosen one, so the tool runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"picturesheet.png"_s;

    // Measure on a tall scratch sheet, then copy the used part.
    QImage scratch(kWidth, 4000, QImage::Format_ARGB32);
    scratch.fill(Qt::white);
    QPainter p(&scratch);
    drawSheet(p);
    p.end();

    // Scans upward from the bottom for the lowest row that has a non-white pixel. used ends as
    // that row's index plus one, and the copy then keeps kMargin more rows, capped at the scratch
    // height.
    int used = scratch.height();
    while (used > 1) {
        bool blank = true;
        // In Format_ARGB32 each scan line is an array of QRgb values, one per pixel.
        const QRgb *line = reinterpret_cast<const QRgb *>(scratch.constScanLine(used - 1));
        for (int x = 0; x < kWidth && blank; ++x)
            blank = line[x] == qRgb(255, 255, 255);
        if (!blank)
            break;
        --used;
    }
    const QImage sheet = scratch.copy(0, 0, kWidth, qMin(scratch.height(), used + kMargin));
    if (!sheet.save(output, "PNG")) {
        std::fprintf(stderr, "orbelia-picturesheet: cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
