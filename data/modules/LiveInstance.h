#pragma once
// The one live instance of a data module, reachable from anywhere through T::get().
#include <QtGlobal>

template <class T>
class LiveInstance {
  public:
    static T& get() {
        if (!self_) qFatal("%s used before it was created", T::staticMetaObject.className());
        return static_cast<T&>(*self_);
    }
    static bool exists() { return self_ != nullptr; }

  protected:
    LiveInstance() = default;
    ~LiveInstance() {
        if (self_ == this) self_ = nullptr;
    }
    LiveInstance(const LiveInstance&) = delete;
    LiveInstance& operator=(const LiveInstance&) = delete;

    // Called as the last step of the module's constructor, so a module whose start-up
    // reads failed never becomes reachable.
    void becomeLive() { self_ = this; }

  private:
    static inline LiveInstance* self_ = nullptr;
};
