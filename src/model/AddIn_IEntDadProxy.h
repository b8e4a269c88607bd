#pragma once
// The contract between the host and a family of data-entry screens. The
// template access object creates the template's contract object by class
// name and itself uses only MainObject and Free; the data-entry framework
// adds the screens' operations and installs its own factory.
#include <QString>
#include <functional>
#include <memory>

class TMain;

class AddIn_IEntDadProxy {
public:
    virtual ~AddIn_IEntDadProxy() = default;
    // The application object, shared by every contract object of both
    // families (one reference for all).
    virtual void SetMainObject(TMain* principal);
    virtual TMain* MainObject() const;
    // Unloads the family's screens; ignores every error and may be called
    // again.
    virtual void Free() = 0;
};

// Minimal families until the screens exist: they keep the shared main
// object and have no screens to free.
class AddUni_clsEntDadProxy : public AddIn_IEntDadProxy {
public:
    ~AddUni_clsEntDadProxy() override { Free(); }
    void Free() override {}
};

class AddSimp_clsEntDadProxy : public AddIn_IEntDadProxy {
public:
    ~AddSimp_clsEntDadProxy() override { Free(); }
    void Free() override {}
};

// Creates the contract object of a class name (compared in upper case); no
// object for a name that names neither family.
using FabricaEntDad = std::function<std::unique_ptr<AddIn_IEntDadProxy>(const QString& classe)>;
std::unique_ptr<AddIn_IEntDadProxy> CriaEntradaDeDados(const QString& classe);
// Replaces the factory (the data-entry framework installs the real families);
// an empty function restores the minimal one.
void DefineFabricaEntDad(FabricaEntDad fabrica);
