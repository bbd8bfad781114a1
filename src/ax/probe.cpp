// The probe report.
#include "ax/probe.h"

#include "ax/hit_test.h"
#include "ax/json_writer.h"
#include "ax/node.h"
#include "platform/operation.h"
#include "platform/output.h"

namespace drovane {

std::string axProbeJson(int32_t pid, Point at, std::optional<Point> window) {
    const platform::Operation operation;
    const Chain chain = axChainAt(pid, at, window);
    if (chain.empty()) return std::string(kHitTestFailed);
    return writeNodes(axNodes(chain, 0)).value_or(std::string());
}

void axProbe(int32_t pid, Point at, std::optional<Point> window) {
    const std::string report = axProbeJson(pid, at, window);
    if (!report.empty()) printLine(report);
}

}  // namespace drovane
