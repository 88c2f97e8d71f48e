// TESTCTL.VBX: a control module for the host's tests. Its model "TestCtl" lists standard
// properties and own properties of every data type and behaviour flag, an array property, and
// an event with Cancel; the instance data below records what the control procedure saw.
#pragma once

#include "host/vbapi.h"

namespace testctl {

// Positions in the property list.
enum Position : USHORT {
    kCtlName, kIndex, kCaption, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled, kBackColor, kForeColor, kTag,
    kFontBold,
    kShortValue,   // short, S G F, default 7
    kLongValue,    // long, S G N
    kBoolValue,    // bool, S G
    kEnumValue,    // enum 0..2, S G C (the control accepts every value)
    kTextValue,    // text, S G
    kCounted,      // counted text, S G
    kPicture,      // picture, S G N
    kColor,        // colour, S G
    kReal,         // real, S G
    kReadOnly,     // long, S G R
    kChecked,      // long, S G C: the control refuses negative values with 20001
    kComputed,     // long, Q H: LongValue * 2
    kItems,        // long array of 4, N Q: 381 outside 0..3
    kCommand,      // long, N (write only): 1 raise Ask, 2 re-create the window, 3 fail with 1000,
                   // 4 set LongValue to 99 by position
    kLastCancel,   // long, G R: what Ask's Cancel came back as
    kHidden,       // long, S G H
    kEdited,       // text, S G E
    kPropertyCount
};

enum EventPosition : USHORT { kClickEvent, kChangeEvent, kAskEvent };

struct Data {
    SHORT shortValue;
    LONG longValue;
    SHORT boolValue;
    BYTE enumValue;
    BYTE pad;
    HSZ text;
    HLSTR counted;
    HPIC picture;
    LONG color;
    float real;
    LONG readOnly;
    LONG checked;
    LONG items[4];
    LONG lastCancel;
    LONG hidden;
    HSZ edited;
    // What the procedure saw.
    SHORT created;
    SHORT initialized;
    SHORT loaded;
    SHORT longNotified;
    SHORT checkRequests;
    SHORT pictureNotified;
    SHORT commands;
    USHORT lastReflected;     // the VBN_ message
    USHORT lastNotification;  // HIWORD(lParam) of VBN_COMMAND
    SHORT windowsDestroyed;
};

struct EditData {
    SHORT changes;
    USHORT lastNotification;
};

// The Ask event's block: last parameter first, then the index slot.
struct AskParams {
    SHORT* cancel;
    SHORT* key;
    void* index;
};

} // namespace testctl
