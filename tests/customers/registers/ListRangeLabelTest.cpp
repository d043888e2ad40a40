// The customer lists show the range label, with its prompt, exactly when
// they have a range to set.
#include <gtest/gtest.h>

#include <QLabel>
#include <functional>
#include <memory>

#include "CardWindowFixture.h"
#include "customers/labels/uDRGuestDM.h"
#include "customers/registers/uDRGuestList.h"
#include "customers/registers/uDRGuestRep.h"
#include "customers/stats/uDRHuman.h"
#include "customers/stats/uDRWooSu.h"

using namespace cardtest;

namespace {

// Makes each list window through a factory, so that it is built in its own round and closed before
// the next. The label has to exist in the window without a range too: what differs there is
// whether it is visible, not whether it is present.
TEST_F(PrintingCardWindowTest, OnlyAListWithARangeShowsTheRangePrompt) {
  struct Case {
    const char* window;
    bool hasRange;
    std::function<std::unique_ptr<ListWindow>()> make;
  } cases[] = {
      {"register", true, [&] { return std::make_unique<TFormDRGuestRep>(context); }},
      {"registrations", true, [&] { return std::make_unique<TFormDRGuestList>(context); }},
      {"dormant", true, [&] { return std::make_unique<TFormDRHuman>(context); }},
      {"top", true, [&] { return std::make_unique<TFormDRWooSu>(context); }},
      {"labels", false, [&] { return std::make_unique<TFormDRGuestDM>(context); }},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<ListWindow> w = c.make();
    // isVisible() is false for a child of a window that has not been shown, so the check below
    // means something only after show().
    w->show();
    const auto* label = w->findChild<QLabel*>(QStringLiteral("LabelTitle"));
    ASSERT_NE(label, nullptr) << c.window;
    EXPECT_EQ(label->isVisible(), c.hasRange) << c.window;
    if (c.hasRange) {
      EXPECT_EQ(label->text(), QStringLiteral("( 범위설정을 하세요 )")) << c.window;
    }
    w->close();
  }
}

}  // namespace
