// Precompiled header shared by every target: the heavy standard and Qt headers.
#pragma once
#ifdef __cplusplus
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#endif
