// SPDX-License-Identifier: MIT
// Checks a CycloneDX JSON bill of materials against the strict schema of its specVersion with the
// CycloneDX library's validator, and each licence expression with spdx-expression-parse, which
// knows the SPDX licence list. Prints what is wrong and exits 1 if anything is.
// Usage: node validate-sbom.mjs BOM.json  (from a folder where npm ci installed package.json)
import { readFileSync } from 'node:fs'
import { Validation } from '@cyclonedx/cyclonedx-library'
import parseSpdx from 'spdx-expression-parse'

const text = readFileSync(process.argv[2], 'utf8')
const bom = JSON.parse(text)
const problems = []

const schemaErrors = await new Validation.JsonStrictValidator(bom.specVersion).validate(text)
if (schemaErrors !== null) problems.push(`not CycloneDX ${bom.specVersion}: ${JSON.stringify(schemaErrors, null, 1)}`)

function * everyComponent (components = []) {
  for (const component of components) {
    yield component
    yield * everyComponent(component.components)
  }
}
for (const component of [bom.metadata?.component, ...everyComponent(bom.components)]) {
  for (const { expression } of component?.licenses ?? []) {
    if (expression === undefined) continue
    try {
      parseSpdx(expression)
    } catch (error) {
      problems.push(`${component.name}: "${expression}" is no SPDX expression (${error.message})`)
    }
  }
}

if (problems.length > 0) {
  console.error(problems.join('\n'))
  process.exit(1)
}
