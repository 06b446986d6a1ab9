// The build's makers of manual pages: a template in, the page out, with what the program's own
// tables give filled into the template's marked lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace app {

// For `tool TEMPLATE PAGE`: reads TEMPLATE, writes `fill` of it to PAGE. `fill` raises
// std::runtime_error for a template it cannot fill. Returns the exit status: 0, 1 for a file
// that cannot be read or written or a template that cannot be filled (each said on standard
// error), 2 for other arguments.
int WriteManualPage(int argc, char** argv, std::string_view tool,
                    const std::function<std::string(std::string_view page)>& fill);

}  // namespace app
