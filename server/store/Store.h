// Where the server keeps accounts: the interfaces every storage backend implements (SQLite,
// or PostgreSQL when one machine is not enough). Every change that touches more than one row
// is one transaction. Balances never go negative: a change reads the balance inside the write
// transaction that applies it and writes a ledger row with its reason in the same
// transaction, so two concurrent spends can never both pass. A method that returns has made
// its change durable.
#pragma once

#include "AccountStore.h"
#include "BattleStore.h"
#include "EconomyStore.h"
#include "GuildStore.h"
#include "OrderStore.h"
#include "SocialStore.h"

namespace server {

// Every feature's part of the store: what a back end implements. Feature code takes only the
// part it uses.
class Store : public AccountStore,
              public BattleStore,
              public EconomyStore,
              public SocialStore,
              public GuildStore,
              public OrderStore {
 public:
  ~Store() override = default;

  // Whether the connection still serves: false once it dropped, so that its worker opens a
  // new one. A file on this machine never drops.
  virtual bool connected() { return true; }
};

}  // namespace server
