' ETForm: Text Editing. The text of a text object of a label, several lines allowed.
Begin Form ETForm
   Caption     = "Text Editing"
   BorderStyle = 3
   ControlBox  = False
   Width       = 5100
   Height      = 2700
   Begin TextBox Box
      MultiLine   = True
      Left        = 150
      Top         = 150
      Width       = 3450
      Height      = 2010
      Text        = ""
   End
   Begin CommandButton Update
      Caption     = "&Update"
      Left        = 3765
      Top         = 150
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton NewText
      Caption     = "&New"
      Left        = 3765
      Top         = 585
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton CancelB
      Caption     = "&Cancel"
      Cancel      = True
      Left        = 3765
      Top         = 1020
      Width       = 1125
      Height      = 345
   End
End
