// Modal boxes in tests that use the real ones: handle is called with the
// next modal widget that appears (the box the action about to be taken
// opens), then polling stops.
#pragma once

#include <functional>

class QWidget;

void whenModalAppears(const std::function<void(QWidget*)>& handle);
