// Dispatches the window thread's events until `done` says so; only events end the wait.
#pragma once

#include <functional>

void RunUntil(const std::function<bool()>& done);
