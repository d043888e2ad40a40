// The request/reply exchange of a ServerLink, for the remote cursors that
// share it.
#pragma once

#include "platform/table/served/Protocol.h"
#include "platform/table/served/ServerLink.h"

namespace xb {

class ServedCall {
 public:
  // Sends `request` and waits for its reply, one caller at a time. A
  // connection that fails here is closed for good: this and every later
  // exchange fail with the Korean IoError of a lost server.
  static Status exchange(ServerLink& link, const served::Request& request, served::Reply* reply);
  // The Korean failure of a link that is gone.
  static Status lost();
};

}  // namespace xb
