#pragma once
// How controls appear to assistive technology (screen readers, desktop
// automation). Platform-private.

// Lets assistive technology see every control by its own name and role.
void InstallAccessibility();
