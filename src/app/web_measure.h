// What the page's plot and its trace download read of the program's runs (web/page/plot.js): the
// measure kept from the run's frame hooks, and the functions the page calls.
#pragma once

#include "program/run.h"

namespace app {

// Makes `options` feed the page; a new run begins a new trace and a new plot.
void FeedThePage(program::RunOptions& options);

}  // namespace app
