#include "generate/assignments.h"

#include "naming/roles.h"

namespace veldor {

Placed InsertAssign(GenContext& g, const Site& site, const std::string& variable,
                    const std::string& value) {
  const std::string p = g.NextPrefix("ATR");
  const std::string result = RoleOf(p, "ExpR");
  g.Make(In(p), 0);
  g.Make(result, -1);
  g.Make(Out(p), 0);
  Hook(g, site, p);
  g.Link(In(p), In(value), 1.0L);
  g.Link(Out(value), result, 1.0L);
  g.Link(Out(value), Out(p), 1.0L);
  // Clears the old code one iteration before result adds the new one, so the new code lands on 0;
  // with 0.25 stored and 0.5 coming, the variable would otherwise hold 0.75.
  g.Link(Out(value), variable, -1.0L);
  g.Link(ReslOf(value), result, 1.0L);
  g.Link(result, variable, 1.0L);
  for (const std::string& n : {In(p), result, Out(p)}) g.Link(ResetOf(site.reset), n, -1.0L);
  return {p, NextActivator(site, p)};
}

Placed InsertArrayAssign(GenContext& g, const Site& site, const std::string& array,
                         const std::string& index, const std::string& value, bool reads_array) {
  const std::string p = g.NextPrefix("ATR");
  const auto role = [&p](const char* suffix) { return RoleOf(p, suffix); };
  const std::string work = role("Work"), wait = role("Wait"), d_w = role("dW");
  const std::string val = role("Val"), id = role("Id");
  const std::string out_e = role("OutE"), out_i = role("OutI");
  const std::string d_val = role("dVal"), d_id = role("dId");
  g.Make(In(p), 0);
  g.Make(Out(p), -1);
  g.Make(work, 0);
  g.Make(wait, -1);
  g.Make(d_w, 0);
  g.Make(val, 0);
  g.Make(id, 0);
  g.Make(out_e, 0);
  g.Make(out_i, 0);
  g.Make(d_val, -1);
  g.Make(d_id, -1);
  Hook(g, site, p);
  struct Edge {
    std::string from, to;
    extended weight;
  };
  const Edge edges[] = {
      {In(p), In(value), 1},      {In(p), In(index), 1},       {reads_array ? d_w : In(p), work, 1},
      {work, work, 1},            {work, Out(p), 1},           {Out(p), work, -1},
      {Out(value), out_e, 1},     {out_e, out_e, 1},           {out_e, wait, 1},
      {Out(index), out_i, 1},     {out_i, out_i, 1},           {out_i, wait, 1},
      {ReslOf(value), val, 1},    {ReslOf(index), id, 1},      {id, id, 1},
      {val, val, 1},              {id, d_id, 1},               {val, d_val, 1},
      {wait, wait, -1},           {wait, id, -1},              {wait, out_e, -1},
      {wait, val, -1},            {wait, out_i, -1},           {wait, d_val, 1},
      {wait, d_id, 1},            {wait, d_w, 1},              {d_id, ArrayWriteIndexOf(array), 1},
      {d_val, ArrayWriteValueOf(array), 1}, {d_w, In(array), 1}, {Out(array), Out(p), 1},
  };
  for (const Edge& e : edges) g.Link(e.from, e.to, e.weight);
  for (const std::string& n : {In(p), Out(p), wait, d_w, val, d_val, id, d_id}) {
    g.Link(ResetOf(site.reset), n, -1.0L);
  }
  return {p, NextActivator(site, p)};
}

}  // namespace veldor
