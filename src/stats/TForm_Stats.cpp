/*
 * Shows the daily counters of Stats.qel as a bar chart with a series filter, a days-per-page box
 * and 3-D sliders, all built once in the constructor. Each show made by the program loads the
 * DStats options, rebuilds the bar sets with FillChart and moves to the last page with ApplyDays.
 * applyView turns the sliders into the StatsDepthItem's offset and keeps that item just under the
 * bars. m_loading stops the widgets' change signals from saving or refilling while options load.
 * Keys and a right-button drag scroll or zoom the chart.
 */
#include "TForm_Stats.h"

#include "StatsDepthItem.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsRectItem>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLinearGradient>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtMath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One colour per series, in chart order.
const QRgb kColours[StatsChartModel::SeriesCount] = {
    0x2f6fd0, 0xd04a2f, 0x3fa34d, 0xe0a020, 0x8a4fc2, 0x1fa5a5, 0xc23f86, 0x7d8b2b, 0x5a5a5a, 0x2b4f8a,
};

// Captions only; each box's object name comes from StatsChartModel::checkName.
const char16_t *const kCheckCaptions[StatsChartModel::SeriesCount] = {
    u"Mots salon",  u"Mots PV",       u"Lignes salon",   u"Lignes PV",   u"PVs reçus",
    u"PVs envoyés", u"Ignores reçus", u"Ignores donnés", u"Bans donnés", u"Temps passé",
};

QSlider *makeSlider(QWidget *parent, const QString &name, int min, int max, int value)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(min, max);
    slider->setValue(value);
    return slider;
}

} // namespace

TForm_Stats::TForm_Stats(const QString &folder, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_folder(folder)
    , m_store(folder)
    , m_model(folder)
{
    setObjectName(u"Form_Stats"_s);
    setWindowTitle(u"Vos Statistiques"_s);
    setModal(false);

    Chart1 = new QChart();
    Chart1->setObjectName(u"Chart1"_s);
    Chart1->setTitle(u"Stats Orbelia"_s);
    QFont titleFont = Chart1->titleFont();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    Chart1->setTitleFont(titleFont);
    Chart1->legend()->setAlignment(Qt::AlignRight);
    Chart1->setAnimationOptions(QChart::NoAnimation);
    m_series = new QBarSeries(Chart1);
    m_series->setLabelsVisible(true);
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    m_series->setBarWidth(0.85);
    Chart1->addSeries(m_series);
    m_axisX = new QBarCategoryAxis(Chart1);
    m_axisX->setLabelsAngle(-45);
    m_axisY = new QValueAxis(Chart1);
    m_axisY->setLabelFormat(u"%d"_s);
    Chart1->addAxis(m_axisX, Qt::AlignBottom);
    Chart1->addAxis(m_axisY, Qt::AlignLeft);
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);
    // A child of the chart, so its coordinates are the chart's and its bounds, the plot area, move
    // with the chart.
    m_depth = new StatsDepthItem(Chart1);
    // The depth item's bounds are the plot area, so a change of it needs prepareGeometryChange;
    // axis range changes only move the bars and need just a repaint.
    connect(Chart1, &QChart::plotAreaChanged, this, [this] { m_depth->plotAreaChanged(); });
    connect(m_axisX, &QBarCategoryAxis::rangeChanged, this, [this] { m_depth->update(); });
    connect(m_axisY, &QValueAxis::rangeChanged, this, [this] { m_depth->update(); });

    ChartView = new QChartView(Chart1, this);
    ChartView->setObjectName(u"ChartView"_s);
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setMinimumSize(760, 430);
    // Keys arrive at the view and mouse events at its viewport, so both are filtered for the
    // keyboard moves and the right-button drag.
    ChartView->installEventFilter(this);
    ChartView->viewport()->installEventFilter(this);

    auto *filter = new QGroupBox(u"Filtre affichage"_s, this);
    auto *filterLayout = new QGridLayout(filter);
    for (int i = 0; i < StatsChartModel::SeriesCount; ++i) {
        Checks[i] = new QCheckBox(QString::fromUtf16(kCheckCaptions[i]), filter);
        Checks[i]->setObjectName(StatsChartModel::checkName(i));
        Checks[i]->setChecked(true);
        // Five rows per column: series 0 to 4 fill column 0 and 5 to 9 fill column 1, so series 7
        // lands in row 2, column 1.
        filterLayout->addWidget(Checks[i], i % 5, i / 5);
        connect(Checks[i], &QCheckBox::toggled, this, &TForm_Stats::checkChanged);
    }

    auto *daysBox = new QGroupBox(u" Nombre de jours affichés "_s, this);
    auto *daysLayout = new QVBoxLayout(daysBox);
    EditDays = new QSpinBox(daysBox);
    EditDays->setObjectName(u"EditDays"_s);
    EditDays->setRange(StatsChartModel::MinDays, StatsChartModel::MaxDays);
    EditDays->setSingleStep(1);
    EditDays->setValue(StatsChartModel::MinDays);
    daysLayout->addWidget(EditDays);
    connect(EditDays, &QSpinBox::valueChanged, this, &TForm_Stats::daysChanged);

    auto *viewBox = new QGroupBox(u"3D"_s, this);
    auto *viewLayout = new QGridLayout(viewBox);
    BarZoom = makeSlider(viewBox, u"BarZoom"_s, 80, 140, 100);
    // applyView uses the sine of 360 minus these values: 330 gives 0.5, 360 gives no face and 270
    // the full 1.
    BarRotation = makeSlider(viewBox, u"BarRotation"_s, 270, 360, 330);
    BarHauteur = makeSlider(viewBox, u"BarHauteur"_s, 270, 360, 330);
    CheckOrtho = new QCheckBox(u"Orthogonal"_s, viewBox);
    CheckOrtho->setObjectName(u"CheckOrtho"_s);
    viewLayout->addWidget(new QLabel(u"Zoom"_s, viewBox), 0, 0);
    viewLayout->addWidget(BarZoom, 0, 1);
    viewLayout->addWidget(new QLabel(u"Rotation"_s, viewBox), 1, 0);
    viewLayout->addWidget(BarRotation, 1, 1);
    viewLayout->addWidget(new QLabel(u"Elévation"_s, viewBox), 2, 0);
    viewLayout->addWidget(BarHauteur, 2, 1);
    viewLayout->addWidget(CheckOrtho, 3, 0, 1, 2);
    for (QSlider *slider : {BarZoom, BarRotation, BarHauteur})
        connect(slider, &QSlider::valueChanged, this, &TForm_Stats::applyView);
    // The orthogonal view ignores rotation and elevation, so their sliders are disabled while it
    // is on.
    connect(CheckOrtho, &QCheckBox::toggled, this, [this](bool on) {
        BarRotation->setEnabled(!on);
        BarHauteur->setEnabled(!on);
        applyView();
    });

    Button1 = new QPushButton(u"Raffraichir"_s, this);
    Button1->setObjectName(u"Button1"_s);
    // Rereads Stats.qel, then returns to the last page and refits the vertical axis.
    connect(Button1, &QPushButton::clicked, this, [this] {
        FillChart();
        ApplyDays();
    });
    Label4 = new QLabel(u"Infos : Click-droit sur le graphique pour le déplacer"_s, this);
    Label4->setObjectName(u"Label4"_s);

    auto *side = new QVBoxLayout;
    side->addWidget(daysBox);
    side->addWidget(Button1);
    side->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(filter, 2);
    bottom->addWidget(viewBox, 1);
    bottom->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ChartView, 1);
    layout->addLayout(bottom);
    layout->addWidget(Label4);
    // Sets a depth before the first show; while the plot area is still empty, applyView takes a
    // bar width of 8 pixels.
    applyView();
}

TForm_Stats::~TForm_Stats() = default;

QList<QBarSet *> TForm_Stats::shownSets() const
{
    return m_series->barSets();
}

QStringList TForm_Stats::dayLabels() const
{
    return m_axisX->categories();
}

QString TForm_Stats::axisMin() const
{
    return m_axisX->min();
}

QString TForm_Stats::axisMax() const
{
    return m_axisX->max();
}

QPointF TForm_Stats::depthOffset() const
{
    return m_depth->depth();
}

void TForm_Stats::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event sent by the window system, such as on restoring the window, keeps the chart as
    // it is.
    if (event->spontaneous())
        return;
    if (QWidget *owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - rect().center());
    }
    // The order matters: FillChart reads the boxes loadOptions sets, and ApplyDays pages the days
    // FillChart read, using the spin box's value.
    loadOptions();
    FillChart();
    ApplyDays();
}

void TForm_Stats::loadOptions()
{
    // Without this flag each setChecked and setValue below would run checkChanged or daysChanged
    // and write half-loaded options back to config.qel.
    m_loading = true;
    m_options = m_model.LoadOptions();
    for (int i = 0; i < StatsChartModel::SeriesCount; ++i)
        Checks[i]->setChecked(m_options.Shown[i]);
    EditDays->setValue(m_options.Days);
    m_loading = false;
}

void TForm_Stats::writeOptions()
{
    for (int i = 0; i < StatsChartModel::SeriesCount; ++i)
        m_options.Shown[i] = Checks[i]->isChecked();
    m_options.Days = EditDays->value();
    m_model.SaveOptions(m_options);
}

void TForm_Stats::checkChanged()
{
    if (m_loading)
        return;
    // A toggled box changes which series exist, so the options are saved and the chart rebuilt
    // before it is paged.
    writeOptions();
    FillChart();
    ApplyDays();
}

void TForm_Stats::daysChanged()
{
    if (m_loading)
        return;
    ApplyDays();
}

void TForm_Stats::FillChart()
{
    // clear() deletes the previous bar sets, so sets returned by an earlier shownSets() are gone.
    m_series->clear();
    m_days = m_store.ReadAll();
    QStringList labels;
    labels.reserve(m_days.size());
    for (const TStats &day : std::as_const(m_days))
        labels.append(day.Day);
    // The bottom axis needs distinct names: a repeated section name (edited by hand) is charted
    // once for each occurrence with a blank added.
    for (int i = 0; i < labels.size(); ++i) {
        // A label gets blanks until no earlier label equals it: three sections named "X" become
        // "X", "X " and "X  ".
        while (labels.indexOf(labels[i]) < i)
            labels[i] += u' ';
    }
    m_axisX->clear();
    m_axisX->append(labels);

    // Only checked series get a set, so a set's position is not its series index; the object name
    // carries the counter number instead, and series 1 (NbrMotsPV) is named Series2.
    for (int s = 0; s < StatsChartModel::SeriesCount; ++s) {
        if (!Checks[s]->isChecked())
            continue;
        auto *set = new QBarSet(StatsChartModel::seriesTitle(s));
        set->setObjectName(u"Series%1"_s.arg(int(StatsChartModel::seriesCounter(s))));
        const QColor colour = QColor::fromRgb(kColours[s]);
        // A horizontal gradient across each bar, from a lighter shade at its left edge to the
        // series colour at its right.
        QLinearGradient gradient(0, 0, 1, 0);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0, colour.lighter(150));
        gradient.setColorAt(1, colour);
        set->setBrush(gradient);
        set->setBorderColor(colour.darker(150));
        set->setLabelColor(Qt::black);
        QFont labelFont = set->labelFont();
        labelFont.setPointSize(7);
        set->setLabelFont(labelFont);
        QList<qreal> values;
        values.reserve(m_days.size());
        for (const TStats &day : std::as_const(m_days))
            values.append(day.Values[StatsChartModel::seriesCounter(s)]);
        set->append(values);
        m_series->append(set);
    }
}

void TForm_Stats::ApplyDays()
{
    const int perPage = EditDays->value();
    // Always the last page, holding the perPage most recent days.
    m_page = StatsChartModel::lastPage(int(m_days.size()), perPage);
    // Drops any zoom or scroll made with the keys or the mouse before the new range is set.
    Chart1->zoomReset();
    const QStringList labels = m_axisX->categories();
    // With no day the axis range is left untouched; the labels are distinct, so a range given by
    // name is unambiguous.
    if (m_page.count > 0) {
        m_axisX->setRange(labels.value(m_page.first), labels.value(m_page.first + m_page.count - 1));
    }
    // The vertical axis fits the tallest bar of the page, with room for the values above it.
    qreal top = 0;
    for (QBarSet *set : m_series->barSets()) {
        for (int i = m_page.first; i < m_page.first + m_page.count; ++i)
            top = std::max(top, set->at(i));
    }
    // At least 10, with 15% of room for the labels above the tallest bar: a tallest bar of 40
    // gives 46 before applyNiceNumbers rounds the range.
    m_axisY->setRange(0, std::max<qreal>(10, top * 1.15));
    m_axisY->applyNiceNumbers();
    // Nothing is saved while options load; otherwise the new day count is stored along with the
    // current filter.
    if (!m_loading) {
        m_options.Days = perPage;
        m_model.SaveOptions(m_options);
    }
    // The bar width, and so the depth, depends on how many days the page holds.
    applyView();
}

void TForm_Stats::applyView()
{
    // The depth of a bar follows the 3-D settings: the rotation shows its side (none at 360), the
    // elevation its top (none at 360), the zoom scales both; the orthogonal view shows both at 45°.
    const int visibleBars = std::max(1, int(m_series->count()) * std::max(1, m_page.count));
    const qreal barWidth = Chart1->plotArea().width() > 0 ? Chart1->plotArea().width() / visibleBars : 8;
    // 80% of a bar's width, kept within 3 to 18 pixels, then scaled by the zoom: a 600-pixel plot
    // with 3 sets over 10 days gives 20-pixel bars and a depth of 16, and at the default 330 on
    // both sliders an offset of 16 × 0.5 × 1.4 = 11.2 pixels each way.
    const qreal depth = std::clamp(barWidth * 0.8, 3.0, 18.0) * BarZoom->value() / 100.0;
    QPointF offset;
    if (CheckOrtho->isChecked()) {
        offset = QPointF(depth * 0.7, depth * 0.7);
    } else {
        offset = QPointF(depth * qSin(qDegreesToRadians(360.0 - BarRotation->value())) * 1.4,
                         depth * qSin(qDegreesToRadians(360.0 - BarHauteur->value())) * 1.4);
    }
    m_depth->setDepth(offset);
    // Just under the bars: a bar in front hides the depth of the one behind it.
    for (QGraphicsItem *child : Chart1->childItems()) {
        // Looks for the chart's child that holds rectangle items, the bars, and sits above zero;
        // when none matches, the depth item keeps its z value.
        if (child != m_depth && child->childItems().size() > 0) {
            const auto items = child->childItems();
            if (std::any_of(
                    items.begin(), items.end(),
                    [](QGraphicsItem *i) { return dynamic_cast<QGraphicsRectItem *>(i) != nullptr; }) &&
                child->zValue() > 0) {
                m_depth->setZValue(child->zValue() - 0.5);
            }
        }
    }
}

bool TForm_Stats::handleKey(QKeyEvent *event)
{
    const QRectF plot = Chart1->plotArea();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (shift) {
            // Shift with Left or Up zooms in by 10%; Shift with Right or Down zooms out.
            Chart1->zoom(1.1);
            return true;
        }
        // Arrows scroll by 1% of the plot area; Page Up and Page Down scroll by 10% vertically.
        if (event->key() == Qt::Key_Left)
            Chart1->scroll(-plot.width() / 100, 0);
        else
            Chart1->scroll(0, plot.height() / 100);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (shift) {
            Chart1->zoom(0.9);
            return true;
        }
        if (event->key() == Qt::Key_Right)
            Chart1->scroll(plot.width() / 100, 0);
        else
            Chart1->scroll(0, -plot.height() / 100);
        break;
    case Qt::Key_Space:
        Chart1->zoomReset();
        return true;
    case Qt::Key_PageUp:
        Chart1->scroll(0, plot.height() / 10);
        break;
    case Qt::Key_PageDown:
        Chart1->scroll(0, -plot.height() / 10);
        break;
    default:
        // Other keys go back to the caller, so the dialog's own keys such as Escape keep working.
        return false;
    }
    // The scrolling keys give the view focus, so the next keys come through its event filter.
    ChartView->setFocus();
    return true;
}

void TForm_Stats::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

bool TForm_Stats::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ChartView && event->type() == QEvent::KeyPress) {
        if (handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (watched == ChartView->viewport()) {
        // The chart follows the mouse while the right button is held.
        if (event->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            // Only the right button starts a drag; other buttons pass on to the view.
            if (me->button() == Qt::RightButton) {
                m_dragging = true;
                m_dragFrom = me->position().toPoint();
                return true;
            }
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            auto *me = static_cast<QMouseEvent *>(event);
            const QPoint now = me->position().toPoint();
            const QPoint delta = now - m_dragFrom;
            // Scrolls against the mouse's x and along its y, so the chart follows the pointer;
            // each move scrolls only by the distance since the previous one.
            Chart1->scroll(-delta.x(), delta.y());
            m_dragFrom = now;
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
                m_dragging = false;
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
