// SPDX-License-Identifier: MIT
#include "on_top_toggle.h"

#include "com_object.h"
#include "form.h"
#include "wide.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>

namespace {

// Together with ToggleProc this identifies the subclass, so setting and removing it must use the
// same pair.
constexpr UINT_PTR kSubclassId = 1;

// Asks the top-level window itself each time, so there is no second copy of the state to keep in
// step.
bool IsOnTop(HWND button) {
    return (GetWindowLongPtrW(GetAncestor(button, GA_ROOT), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// CHILDID_SELF is the button as a whole; any other child is left to the system's object.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The system's object for the button, with its role, name and pressed state told as a toggle's.
class ToggleAccessible final : public ComObject<IAccessible, IID_IDispatch, IID_IAccessible> {
public:
    // Takes over the caller's reference to `system` without adding one; the destructor gives it
    // back.
    ToggleAccessible(HWND button, IAccessible* system) : button_(button), system_(system) {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return system_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return system_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return system_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return system_->Invoke(id, iid, locale, flags, parameters, result, exception,
                               argumentError);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return system_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return system_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return system_->get_accChild(child, object);
    }
    // Read out instead of "vertical line".
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // A null `name` also goes to the system's object, which then decides on the error.
        if (!IsSelf(child) || !name)
            return system_->get_accName(child, name);
        *name = SysAllocString(Widen(app::kOnTopAccessibleName).c_str());
        // The string belongs to the caller from here on, as with any BSTR handed out by COM.
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return system_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return system_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child) || !role)
            return system_->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_PUSHBUTTON;
        return S_OK;
    }
    // Pressed exactly while the window is on top; a press of the mouse on it while it is not
    // shows for the moment it lasts, and is not a state.
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // The system's answer comes first so that its other bits, such as focused or focusable,
        // survive; only the pressed bit is replaced. With the window not on top, a held button's
        // 0x100008 (focusable and pressed) becomes 0x100000; with it on top, 0x100000 becomes
        // 0x100008. A failed or non-integer answer is passed on untouched.
        const HRESULT result = system_->get_accState(child, state);
        if (FAILED(result) || !IsSelf(child) || !state || state->vt != VT_I4)
            return result;
        state->lVal &= ~STATE_SYSTEM_PRESSED;
        if (IsOnTop(button_))
            state->lVal |= STATE_SYSTEM_PRESSED;
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return system_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return system_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return system_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return system_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return system_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return system_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return system_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return system_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return system_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return system_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return system_->put_accValue(child, value);
    }

private:
    // Private, so that code outside the class can neither put the object on the stack nor delete
    // it through this type; it goes by way of Release().
    ~ToggleAccessible() override { system_->Release(); }

    HWND button_;
    IAccessible* system_;
};

// Makes a new wrapper for each request. Returns 0 when the system's object cannot be made, and
// LresultFromObject's error code, which is negative, when the wrapper cannot be handed over; the
// caller takes neither as an object.
LRESULT AccessibleObjectOf(HWND button, WPARAM flags) {
    IAccessible* system = nullptr;
    if (FAILED(CreateStdAccessibleObject(button, OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&system))))
        return 0;
    // The reference in `system` passes to the wrapper here, so it must not be released in this
    // function.
    auto* toggle = new ToggleAccessible(button, system);
    const LRESULT result = LresultFromObject(IID_IAccessible, flags, toggle);
    // Drops this function's own reference. LresultFromObject holds what it needs for the client,
    // so on success the wrapper lives on, and on failure it ends here and releases the system's
    // object with it.
    toggle->Release();
    return result;
}

LRESULT CALLBACK ToggleProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
    switch (message) {
    case WM_GETOBJECT:
        // The object id is a signed 32-bit number: OBJID_CLIENT is 0xFFFFFFFC, that is -4. In a
        // 64-bit program lParam may arrive without its sign extended, as 4294967292, and would
        // then not compare equal without the cast.
        if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
            // On 0 or an error the message goes on to the default handling, so that a screen
            // reader still gets the system's plain button.
            if (const LRESULT object = AccessibleObjectOf(button, wParam); object > 0)
                return object;
        }
        break;
    case WM_CAPTURECHANGED: {
        // A press of the mouse dragged off the button ends with the button's look released.
        const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
        // Has to follow the default handling, which clears the pushed look as the capture goes;
        // set earlier, the look would be lost again.
        SendMessageW(button, BM_SETSTATE, IsOnTop(button), 0);
        return result;
    }
    // The last message the button gets. The subclass is taken off while the handle is still valid,
    // and the message still goes down the chain.
    case WM_NCDESTROY:
        RemoveWindowSubclass(button, ToggleProc, kSubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

} // namespace

// Must run on the thread that made the button, as window subclassing does not work across threads.
// A second call with the same procedure and id adds no second subclass.
void MakeOnTopToggle(HWND button) {
    SetWindowSubclass(button, ToggleProc, kSubclassId, 0);
}

// BM_SETSTATE changes just the look and sends no click, so this cannot start another switch.
// Change the window's topmost style before calling: a screen reader answers the event by asking
// for the state, and get_accState reads that style, not `onTop`.
void ShowOnTopState(HWND button, bool onTop) {
    SendMessageW(button, BM_SETSTATE, onTop, 0);
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, button, OBJID_CLIENT, CHILDID_SELF);
}
