// The ground of the dormant and top-customer lists: their own statistics
// cursor in the grid, the closed trips for the recount and the history,
// and the keys they share (F5 search, F6 order, F8 history, F12 clear).
// Each list adds its columns, its range dialog (F11) and its print (F9).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "customers/registers/ListWindow.h"

class AppContext;

class StatsListWindow : public ListWindow {
  Q_OBJECT
 public:
  void SearchCustomer();           // F5, within the list's filter
  void SortCustomers();            // F6
  void ShowHistory();              // F8: the current customer's closed trips
  virtual void ClearRange();       // F12: every customer, with the last recount's values
  virtual void Print() = 0;        // F9
  virtual void ChooseRange() = 0;  // F11

  // Recounts [first, last] under the range label `text`, then shows the
  // rows passing `filter`. A recount that stops is told and the list shows
  // every customer unfiltered.
  void RecountAndFilter(const std::string& first, const std::string& last, const QString& text,
                        const std::string& filter);

 protected:
  // Opens DRS (order SLM05) and DRH (order DRH01) of the context's data
  // folder; the grid shows `columns` of DRS from its first row.
  StatsListWindow(AppContext& context, const char* positionKey, const QString& heading,
                  std::vector<TableColumn> columns, QWidget* parent);

  bool runKey(int key) override;
  int positionTotal() const override { return int(drs_.recCount()); }

  AppContext& context_;
  xb::Table drs_;
  xb::Table drh_;

 private:
  std::string scopeFilter_;
};

// A statistics column with its caption and display format, by field.
TableColumn statsColumn(const char* field);
// The statistics columns of `fields`, in that order.
std::vector<TableColumn> statsColumns(std::initializer_list<const char*> fields);
