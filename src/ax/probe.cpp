#include "ax/probe.h"

#include "ax/hit_test.h"
#include "ax/json_writer.h"
#include "ax/node.h"
#include "platform/output.h"

namespace drovane {

std::string axProbeJson(int32_t pid, double x, double y, std::optional<double> winX,
                        std::optional<double> winY) {
    const Chain chain = axChainAt(pid, x, y, winX, winY);
    if (chain.empty()) return std::string(kHitTestFailed);
    return writeNodes(axNodes(chain, 0)).value_or(std::string());
}

void axProbe(int32_t pid, double x, double y, std::optional<double> winX,
             std::optional<double> winY) {
    const std::string report = axProbeJson(pid, x, y, winX, winY);
    if (!report.empty()) printLine(report);
}

}  // namespace drovane
