// Speed of redrawing a chart of 366 points (a year of daily sales) when the
// depth or rotation bar moves: the drawing alone into an image, per chart
// type in 3D, and the sales chart window repainting its chart.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <string>

#include "WidgetBenchMain.h"
#include "reports/charts/ChartCanvas.h"
#include "reports/charts/ChartRenderer.h"
#include "reports/charts/TeeBasic.h"

namespace {

constexpr int kPoints = 366;

std::string dayLabel(int i) {
  return "(" + std::to_string(i / 31 + 1) + "." + std::to_string(i % 31 + 1) + ")";
}
int64_t daySales(int i) { return 300000 + (i * 7919 % 97) * 9000; }

void BM_ChartDrawing(benchmark::State& state) {
  reports::ChartModel model;
  for (int i = 0; i < kPoints; ++i) model.points.push_back({dayLabel(i), daySales(i)});
  model.chooseType(reports::ChartType(state.range(0)), false);
  const reports::ChartTexts texts{QStringLiteral("일별 매출"), QStringLiteral("운행일자"),
                                  QStringLiteral("매출액")};
  QImage image(780, 660, QImage::Format_RGB32);
  int depth = 0;
  for (auto _ : state) {
    model.setDepth(depth = (depth + 7) % 101);  // the bar moves
    QPainter painter(&image);
    benchmark::DoNotOptimize(reports::ChartRenderer(model, texts).paint(painter, image.rect()));
  }
}
BENCHMARK(BM_ChartDrawing)
    ->ArgName("type")
    ->Arg(int(reports::ChartType::Bar))
    ->Arg(int(reports::ChartType::HorizontalBar))
    ->Arg(int(reports::ChartType::Line))
    ->Arg(int(reports::ChartType::Area))
    ->Arg(int(reports::ChartType::Point))
    ->Arg(int(reports::ChartType::Pie))
    ->Unit(benchmark::kMillisecond);

void BM_ChartWindowRedraw(benchmark::State& state) {
  TDemoForm window;
  for (int i = 0; i < kPoints; ++i) {
    window.Labels.push_back(dayLabel(i));
    window.Values.push_back(daySales(i));
  }
  window.ShowAllPoints = true;
  window.show();
  QApplication::processEvents();
  QScrollBar* bar = state.range(0) ? window.rotationBar() : window.depthBar();
  int value = 0;
  for (auto _ : state) {
    bar->setValue(value = (value + 7) % 90);
    benchmark::DoNotOptimize(window.canvas()->grab());  // paints as the screen would
  }
}
BENCHMARK(BM_ChartWindowRedraw)->ArgName("rotation")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
