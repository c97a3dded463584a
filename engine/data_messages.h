#pragma once

#include <cstdint>

#include "engine/kvrengine_global.h"

namespace tarvo {

class TKVRList;

// Data messages a producer inside the program posts to the main window, numbered from
// the first user message of the window system (1024).
inline constexpr uint32_t kFirstUserMessage = 1024;
inline constexpr uint32_t kSetPointMessage = kFirstUserMessage + 500;    // WParam KVR, LParam new TKVRPoint
inline constexpr uint32_t kAddPointMessage = kFirstUserMessage + 501;    // WParam KVR, LParam new TKVRPoint
inline constexpr uint32_t kCopyHeaderMessage = kFirstUserMessage + 503;  // WParam KVR, LParam TKVR** (cell)
inline constexpr uint32_t kIgnoredMessage = kFirstUserMessage + 504;
inline constexpr uint32_t kLastMarkMessage = kFirstUserMessage + 505;

// True for the message numbers first user message + 500 .. 505.
KVRENGINE_EXPORT bool IsDataMessage(uint32_t message);

// Applies one data message to list and returns true iff the list's content changed.
// Ownership: the point record of set point and add point (allocated by the sender
// with new) and the source KVR in the cell of copy header (allocated with new) pass to
// this function, which deletes them in every case, also when WParam is 0 or names no
// KVR of the list; the cell itself stays the sender's. A source KVR that is itself in
// the list is never deleted. A WParam that is not a KVR of the list is ignored.
//   set point:   the KVR's points become the one point sent;
//   add point:   the point is appended (ignored when the KVR is full);
//   copy header: the eight header texts and the attributes are copied from the source
//                (attributes replaced); RelType and points stay;
//   last mark:   the x of the last point of "RDM", rounded to two decimals, becomes the
//                value (a double) of the attribute "LastMark" of "Init"; nothing
//                happens when either KVR or the attribute is missing or "RDM" has no
//                points.
KVRENGINE_EXPORT bool ApplyDataMessage(TKVRList& list, uint32_t message, intptr_t wParam,
                                       intptr_t lParam);

}  // namespace tarvo
