// The environment interface of the models whose QTL interact with the environments: the
// preparation and the significance filter of the QTL-by-environment effect tables that
// superior-genotype prediction and the individual genotypic values combine with the general
// effects. An interface without data; the environment-interaction model supplies the bodies.
#pragma once

class EnvironmentPart {
 public:
  virtual ~EnvironmentPart();

  // Gives every interaction table the model does not estimate (DE, AAE, ADE, DAE, DDE) one
  // empty entry per trait, so that every environment model combines its tables alike.
  virtual void PrepEffectTablesGE() = 0;
  // Sets every interaction prediction whose P-value is above the significance level of the
  // effects to 0.0, in every environment.
  virtual void FilterEffectsGE() = 0;

 protected:
  EnvironmentPart() = default;
  EnvironmentPart(const EnvironmentPart&) = default;
  EnvironmentPart& operator=(const EnvironmentPart&) = default;
};
