#pragma once

// The PDF toolkit: password flags and basic information of PDF files.
#include <toolkit/qv_error.h>
#include <toolkit/qv_file_info.h>
#include <toolkit/qv_toolkit.h>
