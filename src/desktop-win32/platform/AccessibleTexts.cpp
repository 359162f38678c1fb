/*
 * Gives a control a name and a description of the program's own for screen readers.
 * setAccessibleTexts stores the texts and subclasses the control; when a WM_GETOBJECT for the
 * client area arrives, the subclass procedure wraps the system's accessible object in an
 * AnnotatedAccessible and returns that. The wrapper answers the two text questions itself and
 * forwards the others. The stored texts live until the control's WM_NCDESTROY, while each wrapper
 * holds its own copy and lives by its reference count.
 */
#include "desktop-win32/platform/AccessibleTexts.h"

#include "win32/Utf16.h"

#include <commctrl.h>
#include <oleacc.h>

namespace {

// One instance on the heap belongs to the subclassed control. Wrappers copy it, because a client
// may hold a wrapper longer than the control exists. An empty string means that the system's
// answer stands.
struct AccessibleTexts {
    std::wstring name;
    std::wstring description;
};

constexpr UINT_PTR SubclassId = 0x4b41; // one of the program's, beside the controls' own

// The system's accessible object of a control with the name and the
// description replaced where they are given; every other question goes to
// the system's object. COM objects end through Release, never through a
// pointer to their interface, which has no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class AnnotatedAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to system without another AddRef; the destructor gives it
    // back.
    AnnotatedAccessible(IAccessible* system, const AccessibleTexts& texts)
        : m_system(system), m_texts(texts) {}
    // A copy would release the same system reference a second time.
    AnnotatedAccessible(const AnnotatedAccessible&) = delete;
    AnnotatedAccessible& operator=(const AnnotatedAccessible&) = delete;

    // The three interfaces form a single inheritance chain, so one pointer serves them all. Other
    // interfaces are refused rather than passed on to the system's object, which would hand out a
    // pointer with a different COM identity and without the replaced texts.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object)
            return E_POINTER;
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone after delete this.
        const ULONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return m_system->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return m_system->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return m_system->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return m_system->Invoke(member, id, locale, flags, parameters, result, exception,
                                argumentError);
    }

    // Replaces the name for the control itself only. Questions about its numbered parts, and a
    // control given no name, go to the system's object.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (isSelf(child) && !m_texts.name.empty())
            return copied(m_texts.name, name);
        return m_system->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (isSelf(child) && !m_texts.description.empty())
            return copied(m_texts.description, description);
        return m_system->get_accDescription(child, description);
    }

    // From here on the calls pass straight through, with the system's results and output values
    // unchanged. They must still be written out, since IAccessible's methods are pure virtual.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return m_system->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return m_system->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return m_system->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return m_system->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return m_system->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return m_system->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return m_system->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return m_system->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return m_system->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return m_system->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return m_system->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return m_system->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return m_system->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return m_system->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return m_system->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return m_system->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return m_system->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return m_system->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return m_system->put_accValue(child, value);
    }

private:
    // Private, so that only Release can end the object; an instance on the stack does not compile.
    ~AnnotatedAccessible() { m_system->Release(); }

    // The type is tested first because lVal is one member of a union and means something only
    // under VT_I4. CHILDID_SELF is 0, so VT_I4 with 0 is the control and VT_I4 with 3 is one of
    // its parts.
    static bool isSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    // Hands out a fresh BSTR, which by COM's rules the caller frees, so the stored text is never
    // given away.
    static HRESULT copied(const std::wstring& text, BSTR* out) {
        if (!out)
            return E_POINTER;
        *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    IAccessible* m_system;
    AccessibleTexts m_texts;
    // Starts at 1 for the creator, which must call Release once when it is done.
    LONG m_references = 1;
};
#pragma GCC diagnostic pop

// The answer to WM_GETOBJECT for the control's client area: its annotated
// accessible object, or 0 (the system's own) when none can be made.
LRESULT annotatedObject(HWND control, WPARAM wParam, const AccessibleTexts& texts) {
    IAccessible* system = nullptr;
    if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&system))) ||
        !system)
        return 0;
    auto* annotated = new AnnotatedAccessible(system, texts);
    // LresultFromObject takes the references it needs for the client, so the creator's own can be
    // released straight after. If it fails, that Release is the last one and frees the wrapper
    // together with the system's object.
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, annotated);
    annotated->Release();
    return result;
}

// The cast to LONG matters in a 64-bit program: OBJID_CLIENT is -4, but may arrive as
// 0x00000000FFFFFFFC, which is 4294967292 as a 64-bit number and equals -4 only once cut to 32
// bits.
LRESULT CALLBACK accessibleTextsProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data) {
    auto* texts = reinterpret_cast<AccessibleTexts*>(data);
    // The object id comes as a 32-bit number.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        const LRESULT object = annotatedObject(control, wParam, *texts);
        // Zero means that no wrapper was made and a negative value is an error code; both fall
        // through, so the system answers as for an ordinary control.
        if (object > 0)
            return object;
    } else if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets, so the texts can be freed here. The
        // subclass is removed first so that no later call receives the dead pointer, and the
        // message still goes on to the control.
        RemoveWindowSubclass(control, accessibleTextsProc, SubclassId);
        delete texts;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

} // namespace

// The subclass owns the allocated texts from here on. A second call for the same control would
// replace the stored pointer without freeing the first texts, hence once per control. It must run
// on the thread that created the control, as SetWindowSubclass does not work across threads.
void setAccessibleTexts(HWND control, const std::string& name, const std::string& description) {
    auto* texts = new AccessibleTexts{widen(name), widen(description)};
    SetWindowSubclass(control, accessibleTextsProc, SubclassId, reinterpret_cast<DWORD_PTR>(texts));
}
