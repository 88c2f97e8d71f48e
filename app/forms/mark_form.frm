' MForm: every record of the index in index order; the selected lines are the marked records.
Begin Form MForm
   Caption     = "Record Marking"
   BorderStyle = 3
   ControlBox  = False
   Width       = 5700
   Height      = 4500
   Begin ListBox MarkList
      MultiSelect = 2
      FontBold    = False
      TabIndex    = 0
      Left        = 150
      Top         = 150
      Width       = 3600
      Height      = 3000
   End
   Begin CommandButton SelectAllButton
      Caption     = "Select All"
      TabIndex    = 1
      Left        = 3900
      Top         = 150
      Width       = 1500
      Height      = 345
   End
   Begin CommandButton DeselectAllButton
      Caption     = "Deselect All"
      TabIndex    = 2
      Left        = 3900
      Top         = 555
      Width       = 1500
      Height      = 345
   End
   Begin CommandButton FindButton
      Caption     = "Find De/Select"
      TabIndex    = 3
      Left        = 3900
      Top         = 960
      Width       = 1500
      Height      = 345
   End
   Begin CommandButton OkButton
      Caption     = "&OK"
      Default     = True
      TabIndex    = 4
      Left        = 3900
      Top         = 2400
      Width       = 1500
      Height      = 345
   End
   Begin CommandButton CancelButton
      Caption     = "&Cancel"
      Cancel      = True
      TabIndex    = 5
      Left        = 3900
      Top         = 2805
      Width       = 1500
      Height      = 345
   End
   Begin Text3D Hint
      Left        = 150
      Top         = 3270
      Width       = 5250
      Height      = 630
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Click a record while holding the Control key down to add a single selection; Click while holding the Shift key down in order to select a range of records."
   End
End
