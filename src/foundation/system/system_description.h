// The one-line descriptions of this machine that head the start-up log. What the system does not tell stays empty.
#pragma once

#include <string>

namespace quorin {

std::string machine_id();
std::string user_id();
std::string cpu_id();     // such as "AMD64 MMX SSE SSE2; No. of CPUs: 4/8"
std::string cpu_desc();   // the processor's model name, or "N/A"
std::string system_id();  // the kernel's name, release and build

}  // namespace quorin
