#pragma once

#include "StatisticsStore.h"
#include "StatsChartModel.h"

#include <QDialog>
#include <QList>

#include <array>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QValueAxis;
class StatsDepthItem;

// "Vos Statistiques": the daily counters of Stats.qel as a bar chart, one bar group per day, with
// the series filter and the number of days per page kept in config.qel (DStats).
class TForm_Stats : public QDialog
{
    Q_OBJECT

public:
    // folder: the data folder (Stats.qel and config.qel).
    explicit TForm_Stats(const QString &folder, QWidget *parent = nullptr);
    ~TForm_Stats() override;

    // --- What the chart shows (read by the tests) ------------------------------------------------
    // The bar sets shown, in chart order, and the day labels of the bottom axis.
    QList<QBarSet *> shownSets() const;
    QStringList dayLabels() const;
    // The page shown after the last fill (the last page, with the most recent days).
    StatsChartModel::Page currentPage() const { return m_page; }
    // The first and last day labels of the bottom axis's current range.
    QString axisMin() const;
    QString axisMax() const;
    // Horizontal and vertical offsets of the drawn depth of the bars, in pixels.
    QPointF depthOffset() const;

    // Fills the chart from Stats.qel (Button1, window show, option change).
    void FillChart();
    // Applies the number of days per page and goes to the last page.
    void ApplyDays();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadOptions();
    void writeOptions();
    void checkChanged();
    void daysChanged();
    void applyView();
    bool handleKey(QKeyEvent *event);

    // Controls, named as in the form (their object names too; the series filter's boxes are named
    // after their option, StatsChartModel::checkName). The chart belongs to its view.
    QChart *Chart1 = nullptr;
    QChartView *ChartView = nullptr;
    std::array<QCheckBox *, StatsChartModel::SeriesCount> Checks{};
    QSpinBox *EditDays = nullptr;
    QSlider *BarZoom = nullptr;
    QSlider *BarRotation = nullptr;
    QSlider *BarHauteur = nullptr;
    QCheckBox *CheckOrtho = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *Label4 = nullptr;

    QString m_folder;
    StatisticsStore m_store;
    StatsChartModel m_model;
    StatsChartModel::Options m_options;
    QList<TStats> m_days;
    StatsChartModel::Page m_page;
    bool m_loading = false;

    QBarSeries *m_series = nullptr;
    QBarCategoryAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    StatsDepthItem *m_depth = nullptr;
    QPoint m_dragFrom;
    bool m_dragging = false;
};
