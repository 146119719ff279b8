/*
 * Evaluates and simplifies the parse tree. A function node computes its children first, then calls
 * its function inside Checked. Checked stamps an arithmetic fault with the node's text span and
 * turns NaN or infinite results into faults. IsUsed walks the subtree comparing variable cells and
 * function pointers by address. FoldConstants optimises the children before the node itself, so
 * constants fold from the leaves upward.
 */
#include "logic/ExpressionNodes.h"

#include "logic/EExpressionArithmeticFault.h"

#include <QVarLengthArray>
#include <cmath>
#include <utility>

namespace {

// Calls a function and makes sure that no infinity or NaN leaves the node.
template <typename Call> long double Checked(TextSpan source, Call call) {
    long double result;
    // Children are evaluated before this lambda runs, so only a fault from this node's own
    // function is caught here. A fault from deeper in the tree leaves its own node already stamped
    // and passes by.
    try {
        result = call();
    } catch (EExpressionArithmeticFault& fault) {
        fault.SetSourceIfUnset(source);
        throw;
    }
    if (std::isnan(result))
        throw EExpressionArithmeticFault(QStringLiteral("Invalid operation"), source);
    if (std::isinf(result))
        throw EExpressionArithmeticFault(QStringLiteral("Overflow"), source);
    return result;
}

} // namespace

void FoldConstants(std::unique_ptr<TNode>& node) {
    node->Optimize();
    // Folding calls GetValue, so a constant subexpression such as 1/0 faults here rather than at
    // evaluation. Leaves never fold, because their HasOnlyConstantChildren is false.
    if (node->HasOnlyConstantChildren())
        node = std::make_unique<TBasicNode>(node->GetValue());
}

TOneParamNode::TOneParamNode(std::unique_ptr<TNode> child, TOneParamFunc function, TextSpan source)
    : FChild(std::move(child)), FFunction(function), FSource(source) {}

long double TOneParamNode::GetValue() const {
    const long double x = FChild->GetValue();
    return Checked(FSource, [&] { return FFunction(x); });
}

bool TOneParamNode::IsUsed(const void* address) const {
    return address == FunctionAddress(FFunction) || FChild->IsUsed(address);
}

void TOneParamNode::Optimize() {
    FoldConstants(FChild);
}

TTwoParamNode::TTwoParamNode(std::unique_ptr<TNode> left, std::unique_ptr<TNode> right,
                             TTwoParamFunc function, TextSpan source)
    : FLeft(std::move(left)), FRight(std::move(right)), FFunction(function), FSource(source) {}

long double TTwoParamNode::GetValue() const {
    const long double x = FLeft->GetValue();
    const long double y = FRight->GetValue();
    return Checked(FSource, [&] { return FFunction(x, y); });
}

bool TTwoParamNode::IsUsed(const void* address) const {
    return address == FunctionAddress(FFunction) || FLeft->IsUsed(address) ||
           FRight->IsUsed(address);
}

void TTwoParamNode::Optimize() {
    FoldConstants(FLeft);
    FoldConstants(FRight);
}

bool TTwoParamNode::HasOnlyConstantChildren() const {
    return FLeft->IsConstant() && FRight->IsConstant();
}

TNParamNode::TNParamNode(std::vector<std::unique_ptr<TNode>> children, TNParamFunc function,
                         TextSpan source)
    : FChildren(std::move(children)), FFunction(function), FSource(source) {}

long double TNParamNode::GetValue() const {
    // Up to eight argument values stay on the stack, and IF needs three.
    QVarLengthArray<long double, 8> values;
    for (const auto& child : FChildren)
        values.append(child->GetValue());
    return Checked(FSource, [&] { return FFunction(values.constData(), int(values.size())); });
}

bool TNParamNode::IsUsed(const void* address) const {
    if (address == FunctionAddress(FFunction))
        return true;
    for (const auto& child : FChildren)
        if (child->IsUsed(address))
            return true;
    return false;
}

void TNParamNode::Optimize() {
    for (auto& child : FChildren)
        FoldConstants(child);
}

bool TNParamNode::HasOnlyConstantChildren() const {
    for (const auto& child : FChildren)
        if (!child->IsConstant())
            return false;
    return true;
}
