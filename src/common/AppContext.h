// The application context: what the whole program shares about this PC and
// this run, built once at start and passed to every window and service that
// needs it (never reached through a global). Lives on the user-interface
// thread; the signal is delivered directly to its receivers.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/PcRole.h"

namespace xb {
class ServerLink;
}

// Where the program reads the time; tests inject a fixed one.
using Clock = std::function<QDateTime()>;
Clock systemClock();

// The folders of one run, resolved once: the data folder comes from a
// settings file, which must not be re-read (and possibly changed under us)
// on every use.
struct AppFolders {
  std::filesystem::path program;
  std::filesystem::path programLog;
  // The data folder as given (ServerName as typed, or the program folder);
  // decides the PC's role.
  std::string dataText;
  std::filesystem::path data;
  std::filesystem::path dataLog;
};

// The folders as the program folder and its LOG/SLUSER.INI give them now.
AppFolders resolveAppFolders();

class AppContext : public QObject {
  Q_OBJECT
 public:
  // The role follows from folders.dataText. The operating date starts empty:
  // the main window's creation sets it.
  explicit AppContext(AppFolders folders, Clock clock = systemClock(), QObject* parent = nullptr);

  const AppFolders& folders() const { return folders_; }
  const std::filesystem::path& dataFolder() const { return folders_.data; }
  const std::string& dataFolderText() const { return folders_.dataText; }
  const std::filesystem::path& dataLogFolder() const { return folders_.dataLog; }
  const std::filesystem::path& programLogFolder() const { return folders_.programLog; }

  const PcRole& role() const { return role_; }

  QDateTime now() const { return clock_(); }
  const Clock& clock() const { return clock_; }

  // The business day receptions, the caller-ID log and attendance work on,
  // as text "YYYY.MM.DD". Setting a different date emits
  // operatingDateChanged; setting the same date emits nothing.
  const std::string& operatingDate() const { return operatingDate_; }
  void setOperatingDate(const std::string& date);

  // Tables of the caller-ID path and the reception desk go through the
  // database server.
  bool serverMode() const { return serverMode_; }
  void setServerMode(bool on) { serverMode_ = on; }
  // The connection to the table server those tables go through (null when
  // there is none); set by the main window's server connector.
  const std::shared_ptr<xb::ServerLink>& serverLink() const { return serverLink_; }
  void setServerLink(std::shared_ptr<xb::ServerLink> link) { serverLink_ = std::move(link); }

  // The caller-ID log window may come forward on an incoming or relayed
  // call. Windows whose dialogs must not be covered switch it off meanwhile.
  bool popupEnabled() const { return popupEnabled_; }
  void setPopupEnabled(bool on) { popupEnabled_ = on; }

  // Each incoming call is broadcast to the other PCs.
  bool relayEnabled() const { return relayEnabled_; }
  void setRelayEnabled(bool on) { relayEnabled_ = on; }

  // The program's title, also the application's display name.
  const QString& programTitle() const { return programTitle_; }
  void setProgramTitle(const QString& title) { programTitle_ = title; }

 signals:
  void operatingDateChanged(const std::string& date);

 private:
  AppFolders folders_;
  Clock clock_;
  PcRole role_;
  std::string operatingDate_;
  bool serverMode_ = false;
  std::shared_ptr<xb::ServerLink> serverLink_;
  bool popupEnabled_ = false;
  bool relayEnabled_ = false;
  QString programTitle_;
};
