#pragma once

// How visible the application is in the desktop's task switcher: regular shows its icon, accessory
// keeps it to the menu-bar item only, prohibited hides it entirely.
enum class ActivationPolicy { Regular, Accessory, Prohibited };

// Applies an activation policy to the running application; reports whether the desktop accepted it.
class ActivationPolicyAdapter {
public:
    virtual ~ActivationPolicyAdapter();
    virtual bool apply(ActivationPolicy policy) = 0;
};

// Linux desktops have no per-application icon to switch on and off, so the policy is only kept for
// whoever asks; every change succeeds.
class DesktopActivationPolicy : public ActivationPolicyAdapter {
public:
    bool apply(ActivationPolicy policy) override;
    ActivationPolicy policy() const { return m_policy; }

private:
    ActivationPolicy m_policy = ActivationPolicy::Regular;
};
