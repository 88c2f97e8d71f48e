// The "Edit" control's window state and the pieces its files share: edit.cpp (the window
// procedure, the EM_ messages, changes of the text and the clipboard), edit_paint.cpp (measuring,
// the geometry of the lines, the caret, painting and scrolling) and edit_input.cpp (the keys and
// the mouse).
#pragma once

#include <string>

#include "platform/gdi.h"
#include "platform/user/controls/edit_model.h"
#include "platform/user_controls.h"

namespace user::controls::edit {

struct Edit {
    HWND hwnd;
    DWORD style = 0;
    EditModel model;
    char passwordChar = 0;
    HFONT font;
    int charWidths[256] = {};
    int lineHeight = 16;
    int aveWidth = 8;
    int firstLine = 0;
    int xOffset = 0; // pixels scrolled to the left
    int goalX = -1;  // the column that up and down keep
    bool focus = false;
    bool selecting = false;
    char swallowChar = 0; // the control character of a shortcut already handled on its key

    explicit Edit(EditKind kind) : model(kind) {}
    bool multiLine() const { return model.kind() == EditKind::MultiLine; }
    bool readOnly() const { return (style & ES_READONLY) != 0; }
    bool wraps() const { return multiLine() && !(style & WS_HSCROLL) && !(style & ES_AUTOHSCROLL); }
};

void notify(Edit& e, UINT code); // WM_COMMAND with the code to the parent

// ---- changes of the text and the clipboard (edit.cpp) ----
void refresh(Edit& e);
void textChanged(Edit& e);
void selectionChanged(Edit& e);
void refuse(Edit& e);
bool userReplace(Edit& e, std::string text, UndoStep step);
void copySelection(Edit& e);
void paste(Edit& e);
void cut(Edit& e);
void clearSelection(Edit& e);
void undo(Edit& e);

// ---- measuring, geometry, painting and scrolling (edit_paint.cpp) ----
HFONT effectiveFont(const Edit& e);
void measureFont(Edit& e);
char shown(const Edit& e, char c);
int widthOf(const Edit& e, const char* text, int count);
RECT formatRect(const Edit& e);
int visibleLines(const Edit& e);
void relayout(Edit& e);
int lineWidth(const Edit& e, int line);
int lineOriginX(const Edit& e, int line);
void pointOfIndex(const Edit& e, int index, int& x, int& y);
int indexAtPoint(const Edit& e, int x, int y);
int maxLineWidth(const Edit& e);
void updateScrollBars(Edit& e);
void placeCaret(Edit& e);
bool scrollCaretIntoView(Edit& e);
void paint(Edit& e, HDC dc);
void scrollLines(Edit& e, int delta);
void scrollPixels(Edit& e, int delta);
LRESULT onVScroll(Edit& e, UINT code, int pos);
void onHScroll(Edit& e, UINT code, int pos);

// ---- keys and mouse (edit_input.cpp) ----
void takeModifiersFromKeyState(); // on WM_SETFOCUS: the keys held down now
void noteModifier(WPARAM key, bool down);
LRESULT onKeyDown(Edit& e, WPARAM key);
LRESULT onChar(Edit& e, WPARAM wParam);
void selectTo(Edit& e, int x, int y);
void autoScrollStep(Edit& e);

} // namespace user::controls::edit
