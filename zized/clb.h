// The CLB_ item functions of ZIZED.VBX: what a program calls to make choice items, read and change
// their fields, store them in files, and open and close folders in a choice list.
//
// Conventions: an Item (or Source) argument is a 32-bit integer whose low 16 bits are the item
// handle (the high 16 bits are ignored). 32-bit value arguments land whole in 32-bit fields and as
// their low 16 bits in 16-bit fields; 32-bit results read from 16-bit fields are sign-extended.
// Strings come in as NUL-terminated text and go back as new host strings that the caller owns.
// Handles returned by the Create functions, CLB_Duplicate and CLB_ReadItem belong to the caller
// until a choice list takes them or CLB_Destroy destroys them.
//
// Every function is exported under its name and its upper-case export name (CLB_CreateColor as
// CLB_CREATECOLOR).
#pragma once

#include "host/vbapi.h"
#include "platform/types.h"

extern "C" {

// Making items; each returns the new item's handle (0 when out of memory) and adds it to no list.
WORD CLB_CreateColor(LPCSTR Caption, LONG rgb);
WORD CLB_CreateRededu(LPCSTR Caption, LPCSTR RededuString, LONG CurSel); // a delimited-string list
WORD CLB_CreateText(LPCSTR Caption, LPCSTR Text);
WORD CLB_CreateOpenFileName(LPCSTR Caption, LPCSTR FileName, LPCSTR Mask);
WORD CLB_CreateBoolean(LPCSTR Caption, LONG value);
WORD CLB_CreateSeparator(LPCSTR Caption, LONG ForegroundColor); // a heading, or a bar when Caption is ""
WORD CLB_CreateFolder(LPCSTR Caption, LONG ForegroundColor);

// Whole items.
WORD CLB_Duplicate(LONG Source);
void CLB_Destroy(LONG Item);
LONG CLB_WriteItem(LONG Item, HFILE FileHandle); // bytes written
LONG CLB_ReadItem(HFILE FileHandle);             // the new item in the low 16 bits

// Reading fields.
LONG CLB_GetItemType(LONG Item);
LONG CLB_GetReadOnly(LONG Item);
LONG CLB_GetHidden(LONG Item);
LONG CLB_GetTag(LONG Item);
SHORT CLB_GetFlags(LONG Item);
SHORT CLB_GetLevel(LONG Item);
LONG CLB_GetColor(LONG Item);
LONG CLB_GetRededu(LONG Item);
LONG CLB_GetRededuCount(LONG Item);
LONG CLB_GetBoolean(LONG Item);
HLSTR CLB_GetCaption(LONG Item);
HLSTR CLB_GetText(LONG Item);
HLSTR CLB_GetFileName(LONG Item);
HLSTR CLB_GetMask(LONG Item);
HLSTR CLB_GetRededuStrings(LONG Item, SHORT Index); // "" when there is no such string

// Changing fields. The one-type setters and getters (text, file name, mask, colour, selection,
// boolean) do not look at the item's type: use them on items of that type only.
void CLB_SetHidden(LONG Item, LONG Value);
void CLB_SetReadOnly(LONG Item, LONG Value);
LONG CLB_SetTag(LONG Item, LONG nTag); // the previous tag
void CLB_SetFlags(LONG Item, SHORT nFlags);
void CLB_SetLevel(LONG Item, SHORT Level);
void CLB_SetCaption(LONG Item, LPCSTR Caption); // cut to 255 characters
void CLB_SetColor(LONG Item, LONG Color);
void CLB_SetRededu(LONG Item, LONG NewRededu);
void CLB_SetBoolean(LONG Item, LONG NewValue);
void CLB_SetText(LONG Item, LPCSTR Text);
void CLB_SetFileName(LONG Item, LPCSTR FileName);
void CLB_SetMask(LONG Item, LPCSTR Mask);
void CLB_SetMark(LONG Item);   // open-state bitmap: the check mark; bitmap shown, open
void CLB_SetUnmark(LONG Item); // open-state bitmap: the empty box; bitmap shown, open

// On the rows of a choice list window (an owner-drawn list box whose item data are item handles).
SHORT CLB_ListHardRefresh(HWND hwnd, SHORT Index); // always 0
void CLB_Folder(HWND hwnd, SHORT RootIndex, SHORT Work); // Work 1 opens, 2 closes

} // extern "C"

namespace zized::clb {

constexpr int kFolderOpen = 0x01;
constexpr int kFolderClose = 0x02;

// Row `index` of the list window deleted and inserted again with the same item, so that the list
// measures it anew; the item survives (its Stick is raised meanwhile) and keeps its Stick. An
// index that names no row changes nothing.
void listHardRefresh(HWND hwnd, int index);

// Opens (kFolderOpen) or closes (kFolderClose) the folder in row rootIndex: the rows that follow it
// with a greater Level. Opening shows its direct children; closing hides all of them and closes
// nested folders whose Tag is 0. Each changed row is re-measured as by listHardRefresh.
void folder(HWND hwnd, int rootIndex, int work);

} // namespace zized::clb
