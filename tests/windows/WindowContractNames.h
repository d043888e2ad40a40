// The windows the window contract opens itself: the registry's windows and
// the dialogs it opens by hand.
#pragma once

#include <set>
#include <string>

std::set<std::string> windowsTheContractOpens();
