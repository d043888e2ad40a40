// pelmor-chartshot <picture.png> <bar|pie> [sales|shops] [degrees]: a chart
// window with sample figures in its opening 3D view, or turned by the
// rotation bar to `degrees` (the elevation of a pie), drawn offscreen into a
// picture for the README (scripts/screenshots.sh).
#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/CodePage.h"
#include "reports/periods/PeriodReport.h"
#include "reports/charts/TeeBasic.h"
#include "reports/charts/TeeBasic2.h"

namespace {

std::string cp(const char* utf8) { return cp949::fromUtf8Lossy(utf8); }

// A month of daily sales, as the reception report's chart shows it.
void fillSales(TDemoForm& chart) {
  int64_t total = 0;
  for (int day = 1; day <= 30; ++day) {
    const int64_t sales = 380000 + (day * 7919 % 23) * 21000 + (day % 7 == 0 ? 250000 : 0);
    chart.Labels.push_back("(09." + std::to_string(day) + ")");
    chart.Values.push_back(sales);
    total += sales;
  }
  chart.setWindowTitle(QStringLiteral("접수현황 - 운행일자별 매출"));
  chart.ChartTitle = cp("2026.09.01 ~ 2026.09.30 운행일자별 매출   총매출액 : ") +
                     reports::groupedNumber(total) + cp("   총입금액 : ") +
                     reports::groupedNumber(total - 410000);
  chart.CategoryCaption = cp("운행일자");
  chart.ShowAllPoints = true;
}

// Ten partner shops, last and this month.
void fillShops(TDemoForm2& chart) {
  const char* names[] = {"한빛식당", "강남회관", "제일병원", "동부호텔", "새마을금고",
                         "서울상사", "대한운수", "미소치과", "푸른약국", "중앙예식장"};
  for (int i = 0; i < 10; ++i) {
    chart.Labels.push_back(cp(names[i]));
    chart.PreviousValues.push_back(900000 - i * 61000 + (i % 3) * 90000);
    chart.CurrentValues.push_back(1000000 - i * 73000 + (i % 4) * 55000);
  }
  chart.setWindowTitle(QStringLiteral("월별 매출 통계"));
  chart.ChartTitle = cp("2026년 9월 업체별 매출 (상위 10)");
  chart.PreviousTitle = cp("전월매출");
  chart.CurrentTitle = cp("당월매출");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool pie = argc >= 3 && std::strcmp(argv[2], "pie") == 0;
  const bool shops = argc >= 4 && std::strcmp(argv[3], "shops") == 0;
  if (argc < 3 || (!pie && std::strcmp(argv[2], "bar") != 0)) {
    std::fprintf(stderr, "사용법: pelmor-chartshot <그림.png> <bar|pie> [sales|shops] [각도]\n");
    return 2;
  }
  TDemoForm sales;
  TDemoForm2 shopChart;
  ChartDialog* window = &sales;
  if (shops) {
    fillShops(shopChart);
    shopChart.setWindowState(Qt::WindowNoState);
    shopChart.resize(1000, 680);
    window = &shopChart;
  } else {
    fillSales(sales);
  }
  window->show();
  window->chooseType(pie ? reports::ChartType::Pie : reports::ChartType::Bar);
  if (argc >= 5) window->rotationBar()->setValue(std::atoi(argv[4]));
  if (!window->grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "%s: 그림을 저장할 수 없습니다.\n", argv[1]);
    return 1;
  }
  return 0;
}
