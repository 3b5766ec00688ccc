/*
 * Walks up a LonMark object's Parent chain to its interface and device, and finds a network
 * variable by LonMark member index through the item search of nvtable.
 */
#include "lnsobjects.h"

#include "datapoints/nvtable.h"
#include "lns/error.h"

namespace mrv {

lns::Interface interfaceOf(const lns::LonMarkObject &object)
{
    return object.Parent().Parent();
}

lns::AppDevice deviceOf(const lns::LonMarkObject &object)
{
    return interfaceOf(object).Parent();
}

lns::NetworkVariable deviceNv(const lns::LonMarkObject &object, int nvIndex)
{
    return interfaceOf(object).NetworkVariables().Item(nvIndex + 1);
}

lns::NetworkVariable GetNvByLonmarkMemberIndex(const lns::LonMarkObject &object, int member)
{
    const lns::NetworkVariables variables = object.NetworkVariables();
    const std::optional<int> item = GetNvByLonmarkMemberIndex(
        variables.Count(), [&](int position) { return variables.Item(position).LonMarkMemberIndex(); }, member);
    // A default-constructed variable is the null answer; what the reader throws passes through the
    // search uncaught.
    return item ? variables.Item(*item) : lns::NetworkVariable();
}

} // namespace mrv
