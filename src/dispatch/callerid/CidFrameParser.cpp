// The six caller-ID box frame formats.
#include "dispatch/callerid/CidFrameParser.h"

#include <string>
#include <utility>

namespace {

constexpr unsigned char kStx = 0x02, kEtx = 0x03, kBel = 0x07, kBs = 0x08, kCr = 0x0D;

// Frames that run from a start byte to an end mark. A start byte always
// starts the frame again, even inside a frame; the end mark closes a frame
// only once it is complete, else it is kept like any other byte.
class FramedParser : public CidFrameParser {
 public:
  FramedParser(CidLineLabels labels, unsigned char start, unsigned char endMark)
      : CidFrameParser(std::move(labels)), start_(start), endMark_(endMark) {}

 protected:
  void take(unsigned char b) final {
    if (b == start_) {
      begin();
    } else if (inFrame_ && b == endMark_ && complete()) {
      frameEnded();
      end();
    } else if (inFrame_ && kept(b)) {
      append(stored(b));
    }
  }
  // The whole frame is in: deliver its call.
  virtual void frameEnded() = 0;
  virtual bool complete() const { return true; }
  // Which bytes inside a frame are kept, and as what.
  virtual bool kept(unsigned char) const { return true; }
  virtual char stored(unsigned char b) const { return char(b); }

  // Character n of the frame, counting from 1; 0 when the frame is shorter.
  char at(size_t n) const { return n <= frame_.size() ? frame_[n - 1] : '\0'; }
  std::string from(size_t n) const { return n <= frame_.size() ? frame_.substr(n - 1) : ""; }

  std::string frame_;

 private:
  void begin() {
    inFrame_ = true;
    frame_.clear();
  }
  void end() {
    inFrame_ = false;
    frame_.clear();
  }
  void append(char c) {
    if (frame_.size() >= kMaxCidFrameBytes) {
      end();  // no end mark in sight: a box fault or line noise
      return;
    }
    frame_.push_back(c);
  }

  const unsigned char start_, endMark_;
  bool inFrame_ = false;
};

// Oval one-line box: 'b', three header characters, the number, CR.
class ParserType1 : public FramedParser {
 public:
  explicit ParserType1(CidLineLabels labels) : FramedParser(std::move(labels), 'b', kCr) {}

 private:
  void frameEnded() override {
    selectPort();
    deliver(from(4));
  }
};

// Old rectangular one-line box: 'O', digits sent as 0x40..0x49, '0'.
class ParserType2 : public FramedParser {
 public:
  explicit ParserType2(CidLineLabels labels) : FramedParser(std::move(labels), 'O', '0') {}

 private:
  void frameEnded() override {
    selectPort();
    deliver(frame_);
  }
  char stored(unsigned char b) const override { return char((b - 16) & 0xFF); }
};

// Rectangular two/four-line box: '[', channel, ..., BS at 4, the number from
// character 15 (or 'P' there when withheld) up to BS or BEL, ']'.
class ParserType3 : public FramedParser {
 public:
  explicit ParserType3(CidLineLabels labels) : FramedParser(std::move(labels), '[', ']') {}

 private:
  bool complete() const override { return at(4) == char(kBs); }
  void frameEnded() override {
    selectChannel(at(1));
    std::string number;
    if (at(15) != 'P') {
      number = from(15);
      size_t cut = number.find(char(kBs));
      if (cut == std::string::npos) cut = number.find(char(kBel));
      if (cut != std::string::npos) number.resize(cut);
    }
    deliver(number);
  }
};

// Square two-line box: each line has its own start and end code and its own
// block of digit codes; no frame flag of its own beyond the line texts.
class ParserType4 : public CidFrameParser {
  using CidFrameParser::CidFrameParser;
  struct Line {
    bool open = false;
    std::string text;
  };
  Line lines_[2];

  void reportLine(int k) {
    selectChannel(char('1' + k));
    const std::string& text = lines_[k].text;
    if (text.size() > 3)
      deliver(text);
    else if (!text.empty() && text[0] == '?')
      deliver("");
  }
  void add(int k, char c) {
    Line& line = lines_[k];
    if (!line.open) return;
    if (line.text.size() >= kMaxCidFrameBytes) {
      line = Line{};  // dropped until the line starts again
      return;
    }
    line.text.push_back(c);
  }
  void take(unsigned char b) override {
    switch (b) {
      case 0x10:
        lines_[0] = Line{true, ""};
        return;
      case 0x1F:
        reportLine(0);
        return;
      case 0x50:
        lines_[1] = Line{true, ""};
        return;
      case 0x5F:
        reportLine(1);
        return;
      default:
        break;
    }
    if (b >= 0x30 && b <= 0x39)
      add(0, char(b));
    else if (b == 0x3F)
      add(0, '?');
    else if (b >= 0x41 && b <= 0x5A)
      add(0, char(b));
    else if (b == 0x60)
      add(0, 'P');
    else if (b == kStx || b == kEtx)
      add(0, char(b));
    else if (b >= 0x70 && b <= 0x79)
      add(1, char(b - 0x40));
    else if (b == 0x7F)
      add(1, '?');
  }
};

// USB one/two/four-line box: STX, channel, separator, number or 'P', ETX;
// blanks and control bytes inside are skipped.
class ParserType5 : public FramedParser {
 public:
  explicit ParserType5(CidLineLabels labels) : FramedParser(std::move(labels), kStx, kEtx) {}

 private:
  void frameEnded() override {
    selectChannel(at(1));
    deliver(at(3) == 'P' ? std::string() : from(3));
  }
  bool kept(unsigned char b) const override { return b > 0x20; }
};

// LDK box: BEL, two characters, channel, ':', number, CR.
class ParserType6 : public FramedParser {
 public:
  explicit ParserType6(CidLineLabels labels) : FramedParser(std::move(labels), kBel, kCr) {}

 private:
  void frameEnded() override {
    selectChannel(at(3));
    if (at(4) == ':') deliver(from(5));
  }
  bool kept(unsigned char b) const override { return b > 0x20; }
};

}  // namespace

CidFrameParser::CidFrameParser(CidLineLabels labels)
    : labels_(std::move(labels)), label_(labels_.portName) {}

std::vector<CidCall> CidFrameParser::feed(std::string_view bytes) {
  calls_.clear();
  for (char c : bytes) take(static_cast<unsigned char>(c));
  return std::move(calls_);
}

void CidFrameParser::deliver(std::string number) { calls_.push_back({label_, std::move(number)}); }

void CidFrameParser::selectChannel(char channel) {
  if (channel >= '1' && channel <= '4') label_ = labels_.channel[channel - '1'];
}

std::unique_ptr<CidFrameParser> makeCidFrameParser(int deviceType, CidLineLabels labels) {
  switch (deviceType) {
    case 2:
      return std::make_unique<ParserType2>(std::move(labels));
    case 3:
      return std::make_unique<ParserType3>(std::move(labels));
    case 4:
      return std::make_unique<ParserType4>(std::move(labels));
    case 5:
      return std::make_unique<ParserType5>(std::move(labels));
    case 6:
      return std::make_unique<ParserType6>(std::move(labels));
    default:
      return std::make_unique<ParserType1>(std::move(labels));
  }
}
