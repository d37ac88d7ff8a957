// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <unknwn.h>

// The reference counting and interface lookup of a COM object of ours that implements Interface,
// answering for IUnknown and for the identifiers in Answers. It starts with one reference, owned by
// whoever created it, and deletes itself when the last goes.
template <class Interface, const IID&... Answers> class ComObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || ((iid == Answers) || ...)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    LONG references_ = 1;
};
