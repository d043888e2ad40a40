// Tells the operator of a memo the table engine could not read (its memo
// file cut short or damaged), once per memo file, instead of letting the
// memo show empty without a word.
#pragma once

// Sets the engine's memo fault handler (Table.h) to a warning through the
// message-box layer. Main thread only.
void installMemoFaultNotice();
