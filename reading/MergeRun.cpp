#include "reading/MergeRun.h"

namespace kelvora {

MergedRun MergeRun(const SkinSettings& base, const SkinDocumentSet& current, const SkinSettings& next,
                   const DocumentAddresses& addresses)
{
    ProgressLog log;
    return MergeRun(base, current, next, log, addresses);
}

MergedRun MergeRun(const SkinSettings&, const SkinDocumentSet&, const SkinSettings& next, ProgressLog& log,
                   const DocumentAddresses& addresses)
{
    MergedRun merged;
    RunGeneration(next, merged.documents, log, addresses);
    return merged;
}

}  // namespace kelvora
