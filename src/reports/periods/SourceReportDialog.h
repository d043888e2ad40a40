// The frame of the reports that run on either the receptions (DRD,
// "접수자료", chosen at opening) or the closed trips (DRH, "마감자료").
#pragma once

#include <string>

#include "platform/table/Table.h"
#include "reports/periods/PeriodReportDialog.h"

class SourceReportDialog : public PeriodReportDialog {
  Q_OBJECT
 public:
  QRadioButton* closedTripsButton() const { return RadioButtonDRH; }

 protected:
  SourceReportDialog(AppContext& context, const QString& caption, const QString& objectName,
                     QWidget* parent);
  // The chosen table, opened, and its field prefix; null after telling
  // why it could not open.
  xb::Table* source(std::string* prefix);
  // `name` (UTF-8) with the scope and " - 접수자료" or " - 마감자료".
  std::string sourceTitle(const char* name) const;
  // The scope on the chosen table's date field.
  std::string sourceScope(const std::string& prefix) const;

 private:
  xb::Table drd_, drh_;
  QRadioButton* RadioButtonDRH;
};
