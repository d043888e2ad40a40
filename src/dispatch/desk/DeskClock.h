// The reception desk's 2-second clock: while it runs, the operating date
// follows the system date (a call or trip after midnight belongs to the new
// day) and the desk's header is told the time and the day's labels.
// Runs on the user-interface thread; the context outlives the clock.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class AppContext;

class DeskClock : public QObject {
  Q_OBJECT
 public:
  static constexpr int kIntervalMs = 2000;

  explicit DeskClock(AppContext& context, QObject* parent = nullptr);

  // The desk starts it at creation and at every showing, and stops it when
  // it closes.
  void start() { timer_.start(); }
  void stop() { timer_.stop(); }
  bool running() const { return timer_.isActive(); }

  // One tick: the operating date := the context's clock date, then ticked().
  void tick();

  // "일".."토" of a date "YYYY.MM.DD"; empty for a date that does not read.
  static QString weekdayName(const QString& date);

 signals:
  // `time` "HH:NN:SS", `date` "YYYY.MM.DD".
  void ticked(const QString& time, const QString& date);

 private:
  AppContext& context_;
  QTimer timer_;
};
