// The lines of one printed customer card (template DRPRT#A0, lines 1-43):
// the card body, the customers it referred, its memo and its closed trips,
// each line with the row it is printed at. The print class only prints
// them; a test compares them line by line.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct CardTables;

// A line of the card and its row on the page (1-based).
using CardLine = std::pair<int, std::string>;

// The card of the customer on the current row of `t.drm`. `layout` holds
// the template's lines 1..43 at indexes 0..42 (LoadTemplate). The
// statistics, referrals and trips are looked up for this customer alone,
// whatever order or scope the cursors had; `t.drs` is left in its SLM05
// order and `t.drh` in its DRH01 order, without scope.
std::vector<CardLine> customerCardLines(CardTables& t, const std::vector<std::string>& layout);
