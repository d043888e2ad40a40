// The widgets and window parts that window headers name only by pointer,
// declared once so that each header need not list them again.
#pragma once

class AppContext;
class HighlightModel;
class TableModel;
class TxEdit;

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QVBoxLayout;
class QWidget;
