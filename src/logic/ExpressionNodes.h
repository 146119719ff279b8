#pragma once

#include "logic/ExpressionFunctions.h"
#include "logic/ExpressionText.h"

#include <memory>
#include <vector>

// The parse tree of TExpressionParser. A node owns its children. Nodes that call a function
// remember the part of the text they stand for, to name it when the function faults.
class TNode {
public:
    virtual ~TNode() = default;
    TNode() = default;
    TNode(const TNode&) = delete;
    TNode& operator=(const TNode&) = delete;

    [[nodiscard]] virtual long double GetValue() const = 0;
    // Whether the subtree refers to the given variable cell or function.
    virtual bool IsUsed(const void* address) const = 0;
    // Replaces every child whose own children are all constants by a constant.
    virtual void Optimize() = 0;

    [[nodiscard]] virtual bool IsConstant() const { return false; }
    [[nodiscard]] virtual bool HasOnlyConstantChildren() const { return false; }
};

// Optimises the node's subtree and then the node itself.
void FoldConstants(std::unique_ptr<TNode>& node);

class TBasicNode : public TNode {
public:
    explicit TBasicNode(long double value) : FValue(value) {}
    [[nodiscard]] long double GetValue() const override { return FValue; }
    bool IsUsed(const void*) const override { return false; }
    void Optimize() override {}
    [[nodiscard]] bool IsConstant() const override { return true; }

private:
    long double FValue;
};

class TVarNode : public TNode {
public:
    explicit TVarNode(const long double* cell) : FCell(cell) {}
    [[nodiscard]] long double GetValue() const override { return *FCell; }
    bool IsUsed(const void* address) const override { return address == FCell; }
    void Optimize() override {}

private:
    const long double* FCell;
};

class TOneParamNode : public TNode {
public:
    TOneParamNode(std::unique_ptr<TNode> child, TOneParamFunc function, TextSpan source);
    [[nodiscard]] long double GetValue() const override;
    bool IsUsed(const void* address) const override;
    void Optimize() override;
    [[nodiscard]] bool HasOnlyConstantChildren() const override { return FChild->IsConstant(); }

private:
    std::unique_ptr<TNode> FChild;
    TOneParamFunc FFunction;
    TextSpan FSource;
};

class TTwoParamNode : public TNode {
public:
    TTwoParamNode(std::unique_ptr<TNode> left, std::unique_ptr<TNode> right, TTwoParamFunc function,
                  TextSpan source);
    [[nodiscard]] long double GetValue() const override;
    bool IsUsed(const void* address) const override;
    void Optimize() override;
    [[nodiscard]] bool HasOnlyConstantChildren() const override;

private:
    std::unique_ptr<TNode> FLeft;
    std::unique_ptr<TNode> FRight;
    TTwoParamFunc FFunction;
    TextSpan FSource;
};

class TNParamNode : public TNode {
public:
    TNParamNode(std::vector<std::unique_ptr<TNode>> children, TNParamFunc function,
                TextSpan source);
    [[nodiscard]] long double GetValue() const override;
    bool IsUsed(const void* address) const override;
    void Optimize() override;
    [[nodiscard]] bool HasOnlyConstantChildren() const override;

private:
    std::vector<std::unique_ptr<TNode>> FChildren;
    TNParamFunc FFunction;
    TextSpan FSource;
};

// Functions are compared with variable cells by address in IsUsed.
template <typename Function> const void* FunctionAddress(Function function) {
    return reinterpret_cast<const void*>(function);
}
